// Readers of the board's drop files: CURRUSER.BBS (14 lines) and
// DORINFO1.DEF (12 lines used). Each is handed the file already open and
// leaves closing it to the caller.
#pragma once

#include <string>

#include "doorkit/door_info.h"
#include "platform/files.h"

namespace vorlan::doorkit {

// The caller's name without control codes (below 32, and 127), as every
// drop-file reader takes it: a name is shown on both screens and written
// into the bulletins, where such a code would be a terminal command, and no
// board gives one in a name.
std::string WithoutControlCodes(std::string text);

// The rest is shared with the DOOR.SYS and DOOR32.SYS readers.

// The caller's name as every reader stores it: without control codes, cut to
// kDoorTextCapacity, upper case.
std::string CallerNameFrom(const std::string& name);
// The port and board speeds from the speed a drop file gives.
void SetSpeed(DoorInfo& info, long speed);
// The phone number, menu name and CurrUserLine3 of a drop file that has
// none of them, as DORINFO1.DEF leaves them.
void NoRecordTexts(DoorInfo& info);

void ReadCurrUser(DoorInfo& info, platform::TextReader& file);
void ReadDorInfo(DoorInfo& info, platform::TextReader& file);

}  // namespace vorlan::doorkit
