// The clock at the main menu: the idle limit and the caller's time, run on a fast fake clock.
#include <gtest/gtest.h>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

using MenuClock = DoorTest;

std::string TimeLeft(int minutes) { return "Time left=" + std::to_string(minutes) + " "; }

TEST_F(MenuClock, IdleCallerIsSentBackAfterTheConfiguredMinuteChanges) {
  config.Line(7) = "3";
  DoorProcess& d = Start(FastClock());
  ASSERT_TRUE(d.WaitForText("F2=Drop carrier"));
  const int first = ShownMinutes(d);
  ASSERT_GT(first, 50);

  // Each change of the clock's minute redraws the time left; the third one ends the call.
  ASSERT_TRUE(d.WaitForText(TimeLeft(first - 1), 3s));
  ASSERT_TRUE(d.WaitForText(TimeLeft(first - 2), 3s));
  EXPECT_TRUE(d.Running()) << "ended after two idle minutes";
  EXPECT_EQ(d.WaitForExit(5s), 0);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

TEST_F(MenuClock, IdleLimitOfZeroNeverEndsTheCall) {
  config.Line(7) = "0";
  DoorProcess& d = Start(FastClock());
  ASSERT_TRUE(d.WaitForText("F2=Drop carrier"));
  const int first = ShownMinutes(d);
  ASSERT_GT(first, 50);

  ASSERT_TRUE(d.WaitUntil([&d, first] { return ShownMinutes(d) <= first - 5; }, 8s,
                          "five minutes gone by"));
  ASSERT_TRUE(d.Running()) << "ended although the idle limit is off";
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

TEST_F(MenuClock, CallEndsWhenTheTimeLeftFallsBelowOneMinute) {
  config.Line(7) = "0";  // only the time limit can end this call
  drop.minutes = "2";
  DoorProcess& d = Start(FastClock("2026-12-22 10:00:00"));
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  EXPECT_EQ(d.WaitForExit(5s), 0);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

// A board that writes DOOR32.SYS line 9 in seconds (480 for 8 minutes) passes the minutes on
// its command line instead.
TEST_F(MenuClock, TimeLeftOptionOverridesTheDropFile) {
  config.Line(1) = "DOOR32.SYS";
  inst.WriteConfig(config);
  inst.WriteFile(
      "DOOR32.SYS",
      "0\r\n0\r\n38400\r\nBBS\r\n1\r\nJane Doe\r\nHangwoman\r\n100\r\n480\r\n1\r\n1\r\n");
  DoorOptions options = StillClock();
  options.args = {"--time-left", "8"};
  DoorProcess& d = StartAsIs(options);
  ASSERT_TRUE(d.WaitForText("F2=Drop carrier"));
  EXPECT_TRUE(d.Shows(TimeLeft(8))) << d.Row(kStatusRow);
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

TEST_F(MenuClock, OneMinuteGrantedIsNotEnoughToPlay) {
  drop.minutes = "1";
  DoorProcess& d = Start();
  ASSERT_TRUE(d.WaitForText("Not enough time left to play. Sending you back to BBS."));
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_EQ(d.Screen().find("Would you like"), std::string::npos) << "the menu was shown";
  EXPECT_EQ(d.RawOutput().find("[Q]uit"), std::string::npos) << "the menu was sent";
}

}  // namespace
}  // namespace vorlan::e2e
