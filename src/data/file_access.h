// Shared access to the data files by several nodes at once.
//
// With the NODE word every access to a shared file is bracketed by a lock on
// the whole file, from byte 0 for the file's length at the moment it was
// opened: open, lock (unless the file is empty), work, unlock, close. So one
// node at a time works on a given file. A refused lock is waited for up to
// nine times half a second, with a "Waiting to access file" line before each
// wait; then the call ends. A node never holds a lock while it waits, and
// takes a lock freed during a wait at once, so that a busy board's nodes pass
// each file on in milliseconds. For record files the bracket is
// SharedRecordFile (data/shared_record_file.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/locks.h"

namespace vorlan::data {

inline constexpr int kLockAttempts = 10;
inline constexpr int kLockRetryMs = 500;

// The lock call WaitForFileAccess makes: one attempt at once (wait_ms 0,
// platform::LockRegion in the door), then waits of up to wait_ms for the
// lock (the door clock's WaitForLock), each answering as a lock attempt
// does. The parameter exists so that tests
// can script a sequence of answers (a refusal followed by a grant) that no
// real second holder can produce at the right instant; the door never passes one.
using LockCall =
    std::function<platform::LockResult(int handle, int32_t start, int32_t length, int wait_ms)>;

// What a wait for a shared file needs of the call: the clock that waits for
// a refused lock, and the line that tells the caller of each wait (the call
// sends it to the caller's screen; empty, nothing is told).
struct FileWaits {
  platform::Clock& Clock;
  std::function<void(const std::string&)> Tell;
};

// Obtains the lock or ends the program (exit code 0). Each refusal but the
// tenth tells "Waiting to access file " and the refused attempt's DOS code,
// then waits up to half a second for the lock.
void WaitForFileAccess(const FileWaits& waits, int handle, int32_t start, int32_t length,
                       const LockCall& lock = {});

}  // namespace vorlan::data
