// The system clock: local time of day and sleeps that end early on a termination signal.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/locks.h"
#include "platform/program_end.h"

namespace vorlan::platform {

DateTime SystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(ts.tv_nsec / 1000000)};
}

void SystemClock::Delay(int ms) {
  if (ms <= 0) return;
  // 1500 ms becomes 1 s and 500000000 ns. nanosleep writes the time left back into req, so a
  // signal that does not end the program resumes the remainder instead of starting over.
  timespec req{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&req, &req) != 0 && errno == EINTR) CheckEndRequested();
  CheckEndRequested();
}

LockResult Clock::WaitForLock(int handle, int32_t start, int32_t length, int ms) {
  Delay(ms);
  return LockRegion(handle, start, length);
}

LockResult SystemClock::WaitForLock(int handle, int32_t start, int32_t length, int ms) {
  return LockRegionWithin(handle, start, length, ms);
}

int MillisecondsToNextMinute(const DateTime& now) {
  // At second 58, millisecond 250, this is 1000 + 750 = 1750. In a leap second (60) the sum is
  // zero or negative, hence the floor of 1.
  int ms = (59 - now.Second) * 1000 + (1000 - now.Millisecond);
  return ms < 1 ? 1 : ms;
}

}  // namespace vorlan::platform
