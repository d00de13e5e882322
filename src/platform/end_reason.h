// How a call ended. The same reason gives the sysop's line on the local
// screen once the terminal is back, and the word the call log keeps.
#pragma once

#include <string>

namespace vorlan::platform {

enum class EndReason {
  Ended,  // an orderly end that names no reason of its own
  Quit,   // the caller chose Q
  Idle,   // no key for the idle limit (Detail: the minutes)
  TimeUsedUp,
  NotEnoughTime,  // fewer than 2 minutes left when the door started
  SysopClosed,    // the sysop's F1
  CarrierLost,
  LockGaveUp,          // a shared file stayed locked (Detail: the file, when known)
  ConfigurationError,  // the configuration or the drop file (already explained)
  Signal,              // a termination signal (Detail: its name)
  RunTimeError,        // Detail: the file
};

struct ProgramEnd;

// The one line for the local screen, e.g. "Time used up: call ended."
std::string EndLine(const ProgramEnd& end);
// The reason as the call log writes it, e.g. "idle" or "run-time error 2 vorluser.dat".
std::string EndLogText(const ProgramEnd& end);

}  // namespace vorlan::platform
