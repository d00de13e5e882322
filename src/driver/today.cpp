// Today's date text and day of the year.
#include "driver/today.h"

#include <cstdio>

namespace vorlan::driver {

namespace {
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
}

data::CallDate ComputeToday(const platform::DateTime& now) {
  char text[16];
  // The remainders keep each field to two digits: 1993 becomes 93 and 2000 becomes 00.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.Month % 100, now.Day % 100,
                now.Year % 100);
  data::CallDate d;
  d.DateText = text;
  d.DayOfYear = static_cast<int16_t>(now.Day + kDaysBeforeMonth[(now.Month - 1) % 12]);
  return d;
}

void StartCallClock(call::CallState& cs) {
  // One reading serves both the start time and Today, so a midnight between two readings cannot
  // make them disagree.
  platform::DateTime now = cs.Door.Clock.Now();
  cs.Door.StartHour = static_cast<int16_t>(now.Hour);
  cs.Door.StartMinute = static_cast<int16_t>(now.Minute);
  cs.Today = ComputeToday(now);
}

}  // namespace vorlan::driver
