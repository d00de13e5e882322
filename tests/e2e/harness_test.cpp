// The harness's own checks, against a small stand-in program whose output is known: colours
// and characters are read back as drawn, keys arrive unchanged, a terminal left in raw mode is
// noticed, and the fake clock starts where asked and runs fast.
#include "harness.h"

#include <gtest/gtest.h>

namespace vorlan::e2e {
namespace {

DoorOptions StandIn(std::vector<std::string> args = {}) {
  DoorOptions options;
  options.binary = VORLAN_E2E_STAND_IN;
  options.args = std::move(args);
  return options;
}

TEST(Harness, ReadsCharactersColoursAndKeys) {
  Installation inst;
  DoorProcess door(inst, StandIn());
  ASSERT_TRUE(door.WaitForText("STATUS|"));

  const ScreenCell red = door.Cell(1, 1);
  EXPECT_EQ(red.ch, "R");
  EXPECT_EQ(red.fg.index, 1);
  EXPECT_TRUE(red.bold);
  const ScreenCell plain = door.Cell(1, 5);
  EXPECT_EQ(plain.ch, "p");
  EXPECT_EQ(plain.fg.index, kDefaultColour);
  EXPECT_FALSE(plain.bold);
  EXPECT_EQ(door.Cell(1, 11).ch, "\xe2\x94\x80");
  EXPECT_EQ(door.Row(1).substr(0, 9), "RED plain");

  const ScreenCell status = door.Cell(24, 1);
  EXPECT_EQ(status.fg.index, 11);
  EXPECT_EQ(status.bg.index, 2);
  EXPECT_EQ(door.Cell(24, 7).fg.index, 1);
  EXPECT_EQ(door.Cell(24, 7).bg.index, 2);
  EXPECT_EQ(door.Cell(24, 8).bg.index, kDefaultColour);

  door.Type("\x1bOP");
  ASSERT_TRUE(door.WaitForText("key=50"));
  door.Type("q");
  EXPECT_EQ(door.WaitForExit(), 0);
  EXPECT_TRUE(SameTerminalSettings(door.TermiosBefore(), door.TermiosAfter()));
}

TEST(Harness, NoticesATerminalLeftInRawMode) {
  Installation inst;
  DoorProcess door(inst, StandIn({"--leave-raw"}));
  ASSERT_TRUE(door.WaitForText("STATUS"));
  door.Type("q");
  EXPECT_EQ(door.WaitForExit(), 0);
  EXPECT_FALSE(SameTerminalSettings(door.TermiosBefore(), door.TermiosAfter()));
}

TEST(Harness, FakeClockStartsAtTheGivenTimeAndRunsSixtyTimesFaster) {
  Installation inst;
  DoorOptions options = StandIn();
  options.fake_time = true;
  DoorProcess door(inst, options);
  EXPECT_TRUE(door.WaitForText("start 2026-12-22 10:00"));
  // The stand-in waits a minute of its clock between ticks: about a second here.
  EXPECT_TRUE(door.WaitForText("tick 1 2026-12-22 10:01", 3s));
  door.Type("q");
  EXPECT_EQ(door.WaitForExit(), 0);
}

}  // namespace
}  // namespace vorlan::e2e
