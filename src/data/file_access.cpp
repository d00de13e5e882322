// The waiting rule for refused locks.
#include "data/file_access.h"

#include <string>

#include "doorkit/output.h"
#include "platform/files.h"
#include "platform/program_end.h"

namespace vorlan {

void WaitForFileAccess(DoorContext& door, int handle, int32_t start, int32_t length,
                       bool FossilInUse, bool LocalMode) {
  int result = platform::LockRegion(handle, start, length);
  int attempts = 1;
  while (result != 0 && attempts < kLockAttempts) {
    std::string text = std::to_string(result);
    ++attempts;
    result = platform::LockRegion(handle, start, length);
    SendLine(door, FossilInUse, LocalMode, true, "Waiting to access file " + text);
    door.Clock.Delay(kLockRetryMs);
  }
  if (result != 0) platform::EndProgram(0);
}

}  // namespace vorlan
