// Bulletins written whole or reported as not written.
#include "bulletins/bulletin_file.h"

#include <cerrno>
#include <cstring>

#include "bulletins/retry.h"
#include "doorkit/door_context.h"

namespace vorlan::bulletins {

void ReportNotWritten(call::CallState& cs, const std::string& path, int err) {
  cs.Door.Line.LocalScreen().SendLine("Could not write " + path + ": " + std::strerror(err));
}

bool WriteBulletin(call::CallState& cs, const std::string& path, std::string_view text) {
  const std::string resolved = platform::ResolvePath(path);
  platform::TextWriter out;
  // errno is read inside the lambda, straight after the failed call, before anything else can
  // change it. A directory of that name ends the tries after one, while a missing directory gets
  // all ten, with nine waits.
  const Attempts created = AttemptWithRetry(
      cs, [&] { return out.TryCreate(resolved) ? 0 : errno; }, true);
  if (created.Succeeded == 0) {
    ReportNotWritten(cs, resolved, created.Error);
    return false;
  }
  out.Write(text);
  const Attempts finished = AttemptWithRetry(
      cs, [&] { return out.Finish() ? 0 : errno; }, true);
  // Zero alone means failure: a success on the tenth try counts here, although CreateWithRetry
  // would end the call on it.
  if (finished.Succeeded == 0) {
    out.Discard();
    ReportNotWritten(cs, resolved, finished.Error);
    return false;
  }
  return true;
}

}  // namespace vorlan::bulletins
