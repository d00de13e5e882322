// The waiting rule for refused locks.
#include "data/file_access.h"

#include <string>

#include "doorkit/output.h"
#include "platform/files.h"
#include "platform/program_end.h"

namespace vorlan {

void WaitForFileAccess(DoorContext& door, int handle, int32_t start, int32_t length,
                       bool FossilInUse, bool LocalMode, const LockCall& lock) {
  auto attempt = [&] {
    return lock ? lock(handle, start, length) : platform::LockRegion(handle, start, length);
  };
  int result = attempt();
  int attempts = 1;
  while (result != 0 && attempts < kLockAttempts) {
    // The line names the refusal before this retry, as the caller has always seen it.
    std::string text = std::to_string(result);
    ++attempts;
    result = attempt();
    SendLine(door, FossilInUse, LocalMode, true, "Waiting to access file " + text);
    door.Clock.Delay(kLockRetryMs);
  }
  if (result != 0) platform::EndProgram(platform::EndReason::LockGaveUp);
}

}  // namespace vorlan
