// The waiting rule for refused locks.
#include "data/file_access.h"

#include <string>

#include "platform/files.h"
#include "platform/program_end.h"

namespace vorlan::data {

// Tries the lock at once, then up to nine more times with a timed wait, and ends the program if
// the tenth answer is still a refusal. The counter starts at 1 because the immediate try counts.
// Each told line carries the code of the refusal before it, since result is replaced only
// afterwards.
void WaitForFileAccess(const FileWaits& waits, int handle, int32_t start, int32_t length,
                       const LockCall& lock) {
  auto attempt = [&](int wait_ms) {
    if (lock) return lock(handle, start, length, wait_ms);
    return wait_ms == 0 ? platform::LockRegion(handle, start, length)
                        : waits.Clock.WaitForLock(handle, start, length, wait_ms);
  };
  platform::LockResult result = attempt(0);
  for (int attempts = 1; result != platform::LockResult::Granted && attempts < kLockAttempts;
       ++attempts) {
    if (waits.Tell) {
      waits.Tell("Waiting to access file " + std::to_string(platform::DosCode(result)));
    }
    result = attempt(kLockRetryMs);
  }
  if (result != platform::LockResult::Granted)
    platform::EndProgram(platform::EndReason::LockGaveUp);
}

}  // namespace vorlan::data
