// Files as the door sees them: names found without regard to letter case,
// record files of fixed-size records, text files, and byte-range locks.
#pragma once

#include "platform/locks.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/text_file.h"
