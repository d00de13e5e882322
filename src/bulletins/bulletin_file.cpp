// Bulletins written whole or reported as not written.
#include "bulletins/bulletin_file.h"

#include <cerrno>
#include <cstring>

#include "doorkit/output.h"
#include "bulletins/retry.h"

namespace vorlan {

void ReportNotWritten(CallState& cs, const std::string& path, int err) {
  SendLine(cs.Door, cs.Fossil(), true, true, "Could not write " + path + ": " + std::strerror(err));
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
