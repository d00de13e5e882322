// Trying a bulletin file's creation again while a wait can help.
#include "bulletins/retry.h"

#include <cerrno>

#include "platform/program_end.h"

namespace vorlan::bulletins {

namespace {

bool NoWaitClears(int err) {
  switch (err) {
    case EISDIR:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    // The process is out of descriptors or memory: a wait on the bulletin
    // clears neither, and nine silent half-seconds would only hold the
    // caller up at every menu.
    case EMFILE:
    case ENFILE:
    case ENOMEM:
      return true;
    default:
      return false;
  }
}

}  // namespace

Attempts AttemptWithRetry(call::CallState& cs, const std::function<int()>& attempt,
                          bool give_up_at_once) {
  Attempts result;
  for (int n = 1; n <= kCreateAttempts; ++n) {
    result.Error = attempt();
    // The wait follows the attempt, even a successful one.
    if (n > 1) cs.Door.Clock.Delay(kCreateRetryMs);
    if (result.Error == 0) {
      result.Succeeded = n;
      return result;
    }
    if (give_up_at_once && NoWaitClears(result.Error)) break;
  }
  return result;
}

void CreateWithRetry(call::CallState& cs, platform::TextWriter& file, const std::string& path) {
  const std::string resolved = platform::ResolvePath(path);
  const int n = AttemptWithRetry(
                    cs, [&] { return file.TryCreate(resolved) ? 0 : errno; }, false)
                    .Succeeded;
  // The tenth attempt ends the call whatever its outcome.
  if (n == 0 || n == kCreateAttempts)
    platform::EndProgram(platform::EndReason::LockGaveUp, resolved);
}

}  // namespace vorlan::bulletins
