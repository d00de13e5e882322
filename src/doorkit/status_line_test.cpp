/*
 * Checks the minute arithmetic, the layout of the status line and the idle count behind the minute
 * tick. Each test sets a fake clock to chosen times and reads the result from the door's fields or
 * from the fake console, so no real time passes. The tick tests call StartWait first, because it
 * sets the count and the minutes against which later ticks are compared.
 */
#include "doorkit/status_line.h"

#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "support/fakes.h"

namespace vorlan::doorkit {
namespace {

using testing::TestDoor;

// From 22:30 to 1:15 the hour is smaller, so 24 is added: (25 - 22) * 60 + 15 - 30 = 165. From
// 10:59:00 to 11:00:01 counts as one minute, because only the minute fields are compared.
TEST(StatusLineTest, MinutesSinceCountsAcrossMidnightAndIgnoresSeconds) {
  struct Case {
    int start_h, start_m, now_h, now_m, now_s;
    int16_t minutes;
  } cases[] = {
      {23, 50, 0, 10, 0, 20},  {22, 30, 1, 15, 0, 165}, {10, 59, 11, 0, 1, 1},
      {10, 15, 10, 15, 59, 0}, {10, 15, 11, 5, 0, 50},
  };
  for (const auto& c : cases) {
    TestDoor t;
    t.clock.Set(2026, 12, 22, c.now_h, c.now_m, c.now_s);
    EXPECT_EQ(
        MinutesSince(t.door, static_cast<int16_t>(c.start_h), static_cast<int16_t>(c.start_m)),
        c.minutes);
  }
}

TEST(StatusLineTest, ColumnsAndColours) {
  struct Case {
    std::string name;
    bool local;
    uint16_t speed;
    int16_t left;
    std::string expected;
    uint32_t board_speed = 0;
  } cases[] = {
      {"JOHN SMITH", true, 0, 60,
       "JOHN SMITH           |Time left=60    |F1=Close door|F2=Drop carrier|LOCAL      ", 0},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", false, 2400, -3,
       "ABCDEFGHIJKLMNOPQRST |Time left=-3    |F1=Close door|F2=Drop carrier|2400 Baud  ", 0},
      {"", false, 19200, 5,
       "                     |Time left=5     |F1=Close door|F2=Drop carrier|19200 Baud ", 0},
      // A speed that the 16-bit port field cannot hold is shown as the board gave it.
      {"ANN", false, static_cast<uint16_t>(115200), 5,
       "ANN                  |Time left=5     |F1=Close door|F2=Drop carrier|115200 Baud", 115200},
  };
  for (const auto& c : cases) {
    TestDoor t;
    t.door.Info.CallerName = c.name;
    t.door.Info.LocalMode = c.local;
    // 115200 cut to 16 bits is 49664. The expected text shows 115200 because a BoardSpeed other
    // than 0 takes precedence.
    t.door.Info.PortSpeed = c.speed;
    t.door.Info.BoardSpeed = c.board_speed;
    ShowStatusLine(t.door, t.door.Info, c.left);
    ASSERT_EQ(t.console.status_lines.size(), 1u);
    EXPECT_EQ(t.console.status_lines[0], c.expected);
    EXPECT_EQ(t.console.output, "\x1b[s\x1b[u");  // cursor kept, local screen only
    EXPECT_EQ(t.port.sent, "");
    const auto& cells = t.console.status_cells[0];
    ASSERT_EQ(cells.size(), 80u);
    for (std::size_t col = 0; col < 80; ++col) {
      EXPECT_EQ(cells[col].Background, 2) << col;
      // The fields are 21, 16, 13, 15 and 11 cells wide with a one-cell bar between them, which
      // makes 80. The bars therefore fall on columns 21, 38, 52 and 68.
      bool bar = col == 21 || col == 38 || col == 52 || col == 68;
      EXPECT_EQ(cells[col].Foreground, bar ? 4 : 14) << col;
    }
  }
}

TEST(StatusLineTest, MinuteTickCountsIdleMinutesUntilTheLimit) {
  TestDoor t;
  t.door.IdleMinutes = 3;
  t.door.Info.TimeAllowed = 60;
  t.clock.Set(2026, 12, 22, 10, 0, 30);
  t.door.StartHour = 10;
  StartWait(t.door);
  // The clock still shows the minute that StartWait recorded, so nothing is counted or redrawn.
  EXPECT_FALSE(MinuteTick(t.door));  // no change yet
  for (int minute = 1; minute <= 3; ++minute) {
    t.clock.Set(2026, 12, 22, 10, minute, 0);
    bool due = MinuteTick(t.door);
    EXPECT_EQ(due, minute == 3);
    EXPECT_EQ(t.door.IdleCount, minute);
  }
  EXPECT_EQ(t.console.status_lines.size(), 3u);
  EXPECT_THROW(
      {
        t.door.IdleCount = 2;
        t.clock.Set(2026, 12, 22, 10, 4, 0);
        MinuteTickOrEnd(t.door);
      },
      platform::ProgramEnd);
}

// The count is raised before it is compared with the limit, so the first change compares 1 with 0
// and the two no longer meet.
TEST(StatusLineTest, IdleLimitZeroNeverFiresOnTheFirstChanges) {
  TestDoor t;
  t.door.IdleMinutes = 0;
  StartWait(t.door);
  for (int minute = 1; minute <= 5; ++minute) {
    t.clock.Set(2026, 12, 22, 10, minute, 0);
    EXPECT_FALSE(MinuteTick(t.door));
  }
}

TEST(StatusLineTest, OverstayedTimeCountsEveryPollAsAChange) {
  TestDoor t;
  t.door.Info.TimeAllowed = 2;
  t.clock.Set(2026, 12, 22, 10, 5, 0);
  StartWait(t.door);
  // Two minutes allowed less five used gives -3.
  EXPECT_EQ(t.door.ShownMinutesLeft, -3);
  // The clock does not move between these two ticks; a negative remainder alone makes each of them
  // count.
  MinuteTick(t.door);
  MinuteTick(t.door);
  EXPECT_EQ(t.door.IdleCount, 2);
  // A wait that ends the call on idleness ends it at once, whatever the limit.
  t.door.IdleMinutes = 0;
  // This tick raises the count to 3, which does not equal the limit of 0, so it is the negative
  // time left that ends the program.
  EXPECT_THROW(MinuteTickOrEnd(t.door), platform::ProgramEnd);
}

}  // namespace
}  // namespace vorlan::doorkit
