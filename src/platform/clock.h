// Date, time of day and delays. Everything in the door reads time through a
// Clock so that tests can set it and libfaketime can speed it up; waiting
// for a lock is one of its delays.
#pragma once

#include <cstdint>

#include "platform/locks.h"

namespace vorlan::platform {

struct DateTime {
  int Year = 0;    // four digits
  int Month = 0;   // 1-12
  int Day = 0;     // 1-31
  int Hour = 0;    // 0-23
  int Minute = 0;  // 0-59
  int Second = 0;  // 0-59
  int Millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // Waits the given number of milliseconds.
  virtual void Delay(int ms) = 0;
  // Waits up to `ms` for a byte-range lock and answers as LockRegion does.
  // This one waits the whole time and then tries once; the system clock
  // takes a lock the moment it is freed.
  virtual LockResult WaitForLock(int handle, int32_t start, int32_t length, int ms);
};

// The machine's local time (localtime_r) and real sleeps.
class SystemClock : public Clock {
 public:
  DateTime Now() override;
  void Delay(int ms) override;
  LockResult WaitForLock(int handle, int32_t start, int32_t length, int ms) override;
};

// Milliseconds from `now` to the next change of the clock's minute.
int MillisecondsToNextMinute(const DateTime& now);

}  // namespace vorlan::platform
