// Readers of the board's drop files: CURRUSER.BBS (14 lines) and
// DORINFO1.DEF (12 lines used). Each is handed the file already open and
// leaves closing it to the caller.
#pragma once

#include <string>

#include "doorkit/door_info.h"
#include "platform/files.h"

namespace vorlan {

// The caller's name without control codes (below 32, and 127), as every
// drop-file reader takes it: a name is shown on both screens and written
// into the bulletins, where such a code would be a terminal command, and no
// board gives one in a name.
std::string WithoutControlCodes(std::string text);

void ReadCurrUser(DoorInfo& Info, platform::TextReader& file);
void ReadDorInfo(DoorInfo& Info, platform::TextReader& file);

}  // namespace vorlan
