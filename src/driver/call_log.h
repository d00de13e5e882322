// The sysop's call log, vorlan.log in the door's directory: one line per
// call, appended when the call is over, e.g.
//
//   2026-12-22 10:00 | node 2 | JOHN SMITH | idle | 12 min
//
// date and time the call began, the node (1 on a single-line board), the
// caller as the drop file names him ("-" before it was read), how the call
// ended (a configuration error with its message), and the minutes it used; a
// further field says how the caller's line was found when the drop file did
// not say it plainly ("DOOR32.SYS comm type 0: socket 6"); then, only when
// there were any, the files the call went on without ("TOPTEN.BUL is not a
// regular file (a FIFO)"), separated by "; ". Several nodes append under the same lock
// as the other shared files. The log is a courtesy: a failure to write it is
// ignored and never changes the call or its exit code.
#pragma once

#include <string>

#include "call/call_state.h"
#include "platform/clock.h"
#include "platform/program_end.h"

namespace vorlan::driver {

inline constexpr const char* kCallLogFileName = "vorlan.log";

// The log line for a call that began at `started` and ended now.
std::string CallLogLine(call::CallState& cs, const platform::DateTime& started,
                        const platform::ProgramEnd& end);

// Appends the line to vorlan.log; never throws.
void AppendCallLog(call::CallState& cs, const platform::DateTime& started,
                   const platform::ProgramEnd& end) noexcept;

}  // namespace vorlan::driver
