/*
 * Runs ComputeToday over a table of dates with the first and last day of a year, a year ending in
 * 00 and both sides of a leap day; a wrong day is reported with its date text.
 */
#include "driver/today.h"

#include <gtest/gtest.h>

namespace vorlan::driver {
namespace {

TEST(TodayTest, DateTextAndDayOfYearWithoutLeapDay) {
  struct Case {
    int y, m, d;
    const char* text;
    int16_t day;
  } cases[] = {
      {1993, 3, 5, "03/05/93", 64}, {2000, 1, 1, "01/01/00", 1},     {2024, 2, 29, "02/29/24", 60},
      {2024, 3, 1, "03/01/24", 60}, {2026, 12, 31, "12/31/26", 365},
  };
  for (const auto& c : cases) {
    data::CallDate t = ComputeToday({c.y, c.m, c.d, 12, 0, 0, 0});
    EXPECT_EQ(t.DateText, c.text);
    EXPECT_EQ(t.DayOfYear, c.day) << c.text;
  }
}

}  // namespace
}  // namespace vorlan::driver
