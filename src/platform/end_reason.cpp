// The texts of each way a call ends.
#include "platform/end_reason.h"

#include "platform/program_end.h"

namespace vorlan::platform {

// Detail and Message are read only for the reasons that carry them. The switch has no default, so
// a compiler can warn about a reason without a case; Ended falls through to the plain line at the
// end.
std::string EndLine(const ProgramEnd& end) {
  switch (end.Reason) {
    case EndReason::Quit:
      return "Caller quit: call ended.";
    case EndReason::Idle:
      // Detail is text, so the singular is chosen by comparing strings: "1" gives "1 minute", "5"
      // gives "5 minutes".
      return "Caller idle for " + end.Detail + (end.Detail == "1" ? " minute" : " minutes") +
             ": call ended.";
    case EndReason::TimeUsedUp:
      return "Time used up: call ended.";
    case EndReason::NotEnoughTime:
      return "Not enough time left to play: call ended.";
    case EndReason::SysopClosed:
      return "Closed by the sysop (F1).";
    case EndReason::CarrierLost:
      // The driver's own words, bell included, when it noticed the loss.
      return end.Message.empty() ? "Carrier lost: call ended." : end.Message;
    case EndReason::LockGaveUp:
      return "Gave up waiting for a shared file" +
             (end.Detail.empty() ? std::string() : " (" + end.Detail + ")") + ": call ended.";
    case EndReason::ConfigurationError:
      return "Configuration error: door closed.";
    case EndReason::Signal:
      return "Ended by " + end.Detail + ": call ended.";
    case EndReason::RunTimeError:
      // The message is passed on unchanged; Code and Detail are not added here.
      return end.Message;
    case EndReason::Ended:
      break;
  }
  return "Call ended.";
}

// Message is not read here, so the driver's own words and their bell stay out of the log. Fixed
// words are extended only by Detail and Code.
std::string EndLogText(const ProgramEnd& end) {
  switch (end.Reason) {
    case EndReason::Quit:
      return "quit";
    case EndReason::Idle:
      return "idle";
    case EndReason::TimeUsedUp:
      return "time";
    case EndReason::NotEnoughTime:
      return "no time left";
    case EndReason::SysopClosed:
      return "F1";
    case EndReason::CarrierLost:
      return "carrier";
    case EndReason::LockGaveUp:
      return "lock give-up" + (end.Detail.empty() ? std::string() : " " + end.Detail);
    case EndReason::ConfigurationError:
      // An empty Detail drops the colon as well, leaving the bare word.
      return "configuration" + (end.Detail.empty() ? std::string() : ": " + end.Detail);
    case EndReason::Signal:
      return "signal " + end.Detail;
    case EndReason::RunTimeError:
      // The one reason that uses Code; without a Detail the text stops after the number.
      return "run-time error " + std::to_string(end.Code) +
             (end.Detail.empty() ? std::string() : " " + end.Detail);
    case EndReason::Ended:
      break;
  }
  return "ended";
}

}  // namespace vorlan::platform
