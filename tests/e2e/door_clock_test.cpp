// The clock at the main menu: the idle limit and the caller's time, run on a fast fake clock.
#include <gtest/gtest.h>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

using MenuClock = DoorTest;

std::string TimeLeft(int minutes) {
  return "Time left=" + std::to_string(minutes) + " ";
}

// The call ends at the very minute change that brings the idle count to the limit, not a minute
// later: the minutes used that the call log gives say which change it was. The clock runs at
// twenty times its speed, so a minute is three seconds of the test's.
struct IdleCase {
  const char* limit;
  const char* start;
  int minutes;  // from the start to the change that ends the call
};

class IdleLimit : public DoorTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleLimit, EndsTheCallAtTheMinuteChangeThatReachesIt) {
  config.Line(7) = GetParam().limit;
  DoorOptions options = FastClock(GetParam().start);
  options.fake_speed = "x20";
  DoorProcess& d = Start(options);
  ASSERT_TRUE(d.WaitForText("F2=Drop carrier"));
  ASSERT_EQ(d.WaitForExit(15s), 0);
  const int minutes = GetParam().minutes;
  EXPECT_TRUE(d.Shows(std::string("Caller idle for ") + GetParam().limit));
  const std::string log = ReadFile(inst.Dir() / "vorlan.log");
  EXPECT_NE(log.find("| idle | " + std::to_string(minutes) + " min"), std::string::npos) << log;
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

INSTANTIATE_TEST_SUITE_P(Menu, IdleLimit,
                         ::testing::Values(IdleCase{"1", "2026-12-22 10:00:55", 1},
                                           IdleCase{"3", "2026-12-22 10:00:30", 3}),
                         [](const auto& p) { return std::string("Minutes") + p.param.limit; });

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
