// Byte-range locks on an open file, for sharing the data files between nodes.
#pragma once

#include <cstdint>

namespace vorlan::platform {

// What a lock attempt answers. Refused covers another holder and the
// transient answers of network file systems; Unsupported is a file system
// with no locking.
enum class LockResult { Granted, Refused, Unsupported };

// The DOS code of an answer (0, 33 lock violation, 1), for where the door
// shows it.
int DosCode(LockResult result);

// Byte-range locks on an open file (open-file-description locks, so they
// belong to the open file and survive the closing of other descriptors).
LockResult LockRegion(int handle, int32_t start, int32_t length);
LockResult UnlockRegion(int handle, int32_t start, int32_t length);

// Waits at most `timeout_ms` for the lock, holding nothing meanwhile; a lock
// freed during the wait is taken at once. Answers as LockRegion does, and a
// refusal comes only once the whole time has passed, whatever the reason. A
// termination signal ends the wait and the call (see CheckEndRequested).
LockResult LockRegionWithin(int handle, int32_t start, int32_t length, int timeout_ms);

}  // namespace vorlan::platform
