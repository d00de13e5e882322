// Which host line serves the caller. Today's boards name it outside the COM
// mapping: --stdio, --connect HOST:PORT, or a DOOR32.SYS that hands down a
// connected socket. Any of these makes the call a remote one on the drop
// file's COM port (COM1 when it names none), whose host line is then that
// line for this call. A DOOR32.SYS of comm type 0 whose line 2 names a
// connected socket (above the standard handles) is taken as handing that
// socket down, as one board writes it; --local makes any call a local one.
#pragma once

#include "call/call_state.h"

namespace vorlan::driver {

// Called once the drop file is read; ends the program when a DOOR32.SYS
// asks for a socket it does not name and no option gives the line.
void ChooseCallerLine(call::CallState& cs);

}  // namespace vorlan::driver
