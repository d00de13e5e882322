// Bulletins written whole or reported as not written.
#include "results/bulletin_file.h"

#include <cerrno>
#include <cstring>

#include "doorkit/output.h"
#include "results/update_results.h"

namespace vorlan {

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

void ReportNotWritten(CallState& cs, const std::string& path, int err) {
  cs.Door.Line.LocalScreen().SendLine("Could not write " + path + ": " + std::strerror(err));
}

int AttemptWithRetry(CallState& cs, const std::function<int()>& attempt, bool give_up_at_once,
                     int& error) {
  for (int n = 1; n <= kCreateAttempts; ++n) {
    error = attempt();
    // The wait follows the attempt, even a successful one.
    if (n > 1) cs.Door.Clock.Delay(kCreateRetryMs);
    if (error == 0) return n;
    if (give_up_at_once && NoWaitClears(error)) break;
  }
  return 0;
}

bool WriteBulletin(CallState& cs, const std::string& path, std::string_view text) {
  const std::string resolved = platform::ResolvePath(path);
  platform::TextWriter out;
  int err = 0;
  if (AttemptWithRetry(
          cs, [&] { return out.TryCreate(resolved) ? 0 : errno; }, true, err) == 0) {
    ReportNotWritten(cs, resolved, err);
    return false;
  }
  out.Write(text);
  if (AttemptWithRetry(
          cs, [&] { return out.Finish() ? 0 : errno; }, true, err) == 0) {
    out.Discard();
    ReportNotWritten(cs, resolved, err);
    return false;
  }
  return true;
}

}  // namespace vorlan
