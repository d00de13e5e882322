// Shared access to the data files by several nodes at once.
//
// With the NODE word every access to a shared file is bracketed by a lock on
// the whole file, from byte 0 for the file's length at the moment it was
// opened: open, lock (unless the file is empty), work, unlock, close. So one
// node at a time works on a given file. A refused lock is tried again up to
// ten times, half a second apart, with a "Waiting to access file" line after
// each refusal but the last; then the call ends.
#pragma once

#include <cstdint>

#include "doorkit/door_context.h"

namespace vorlan {

inline constexpr int kLockAttempts = 10;
inline constexpr int kLockRetryMs = 500;

// Obtains the lock or ends the program.
void WaitForFileAccess(DoorContext& door, int handle, int32_t start, int32_t length,
                       bool FossilInUse, bool LocalMode);

}  // namespace vorlan
