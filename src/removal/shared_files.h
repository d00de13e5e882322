// Where the bulletin writers find the shared data files: in the current
// directory, then along PATH. Their passes over them run inside the locking
// bracket of SharedRecordFile.
#pragma once

#include "data/game_file.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "platform/files.h"

namespace vorlan::removal {

// Opens vorluser.dat; a user file found nowhere ends the program with a
// run-time error (file not found).
platform::RecordFile OpenUserFile();

// The game file is opened with OpenGameFile (data/game_file.h): one found
// nowhere is created empty, since the main menu always creates it and this
// only guards against one removed during the call.

}  // namespace vorlan::removal
