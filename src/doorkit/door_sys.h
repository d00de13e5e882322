// Readers of the drop files most boards of today write: DOOR.SYS (52 lines,
// or its short 31-line form) and DOOR32.SYS (11 lines). Like the classic
// readers, each is handed the file already open and leaves closing it to the
// caller.
//
// DOOR.SYS, the lines read (1-based):
//    1  port: COM1: .. COM4: (COM0: for a local call)
//    2  connect speed (0 for a local call)
//    3  data bits: 8 (no parity) or 7 (even parity)
//    4  node number
//    5  port speed (the locked DTE rate; when empty, line 2)
//   10  caller's full name
//   11  calling from
//   12  home phone
//   15  security level
//   19  minutes left for this call
//   20  graphics: GR (ANSI), NG (none), 7E (7-bit, none)
//   36  caller's alias: the name used when the board gives one
// DOOR32.SYS:
//    1  comm type: 0 local, 1 serial port, 2 inherited socket (telnet)
//    2  comm handle: the COM port for type 1, the socket descriptor for type 2
//    3  speed
//    5  user record number (not used)
//    6  caller's real name
//    7  caller's alias: the name used when the board gives one
//    8  security level
//    9  minutes left
//   10  emulation: 0 ASCII, 1 ANSI, 2 Avatar, 3 RIP, 4 MaxGraphics
//   11  node number
//
// Lines may end in CR LF or LF; lines missing at the end leave their fields
// as they were. A number line that holds no integer is a run-time error, as
// in the classic readers.
#pragma once

#include "doorkit/door_info.h"
#include "platform/files.h"

namespace vorlan::doorkit {

void ReadDoorSys(DoorInfo& info, platform::TextReader& file);
void ReadDoor32Sys(DoorInfo& info, platform::TextReader& file);

}  // namespace vorlan::doorkit
