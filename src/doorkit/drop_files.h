// Readers of the board's drop files: CURRUSER.BBS (14 lines) and
// DORINFO1.DEF (12 lines used). Each is handed the file already open and
// leaves closing it to the caller.
#pragma once

#include "doorkit/door_info.h"
#include "platform/files.h"

namespace vorlan {

void ReadCurrUser(DoorInfo& Info, platform::TextReader& file);
void ReadDorInfo(DoorInfo& Info, platform::TextReader& file);

}  // namespace vorlan
