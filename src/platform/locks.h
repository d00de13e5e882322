// Byte-range locks on an open file, for sharing the data files between nodes.
#pragma once

#include <cstdint>

namespace vorlan::platform {

// Byte-range locks on an open file (open-file-description locks, so they
// belong to the open file and survive the closing of other descriptors).
// Answers 0 when granted, 33 when another holder refuses it (also for the
// transient answers of network file systems), 1 when the file system has no
// locking.
int LockRegion(int handle, int32_t start, int32_t length);
int UnlockRegion(int handle, int32_t start, int32_t length);

// Waits at most `timeout_ms` for the lock, holding nothing meanwhile; a lock
// freed during the wait is taken at once. Answers as LockRegion does, and a
// refusal comes only once the whole time has passed, whatever the reason. A
// termination signal ends the wait and the call (see CheckEndRequested).
int LockRegionWithin(int handle, int32_t start, int32_t length, int timeout_ms);

inline constexpr int kLockViolation = 33;
inline constexpr int kLockingUnavailable = 1;

}  // namespace vorlan::platform
