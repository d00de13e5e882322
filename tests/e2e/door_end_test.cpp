// How the door leaves the sysop's terminal: a clean screen for the shell with the reason the
// call ended, a line in the call log, and a warning when the terminal is too small to play.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

std::string LastLogLine(const std::filesystem::path& log, int& lines) {
  std::ifstream in(log, std::ios::binary);
  std::string line, last;
  lines = 0;
  while (std::getline(in, line)) {
    last = line;
    ++lines;
  }
  return last;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

using DoorEnd = DoorTest;

TEST_F(DoorEnd, EveryEndLeavesACleanTerminalWithItsReasonAndALogLine) {
  struct Case {
    const char* name;
    const char* keys;  // typed at the menu; nullptr: SIGTERM; "": wait for the idle limit
    const char* reason;
    const char* logged;
  } cases[] = {
      {"quit", "Q", "Caller quit: call ended.", "quit"},
      {"F1", "\x1bOP", "Closed by the sysop (F1).", "F1"},
      {"idle", "", "Caller idle for 1 minute: call ended.", "idle"},
      {"SIGTERM", nullptr, "Ended by SIGTERM: call ended.", "signal SIGTERM"},
  };
  config.Line(7) = "1";
  int calls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorProcess& d = Start(FastClock());
    ASSERT_TRUE(d.WaitForText("F2=Drop carrier"));
    if (c.keys == nullptr) {
      ASSERT_EQ(::kill(d.Pid(), SIGTERM), 0);
    } else {
      d.Type(c.keys);
    }
    EXPECT_EQ(d.WaitForExit(5s), 0);
    ++calls;
    // The status line's row now holds the reason, in the terminal's own colours, and the
    // cursor waits at the start of the empty row below it.
    EXPECT_EQ(Trimmed(d.Row(kStatusRow)), c.reason);
    EXPECT_EQ(d.Cell(kStatusRow, 1).bg.index, kDefaultColour);
    EXPECT_EQ(Trimmed(d.Row(kStatusRow + 1)), "");
    EXPECT_EQ(d.Cursor(), std::make_pair(kStatusRow + 1, 1));
    EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));

    int lines = 0;
    const std::string line = LastLogLine(inst.Dir() / "vorlan.log", lines);
    EXPECT_EQ(lines, calls);
    EXPECT_EQ(line.substr(0, 16), "2026-12-22 10:00");
    EXPECT_NE(line.find(" | node 1 | JANE DOE | " + std::string(c.logged) + " | "),
              std::string::npos)
        << line;
  }
}

TEST_F(DoorEnd, ATerminalTooSmallIsToldOnceAndTheStatusLineStaysOnItsRow) {
  DoorOptions options = StillClock();
  options.told_columns = 60;
  options.told_rows = 20;
  DoorProcess& d = Start(options);
  ASSERT_TRUE(d.WaitForText("F1=Close door", 8s));
  const std::string warning = "This terminal is 60 x 20; VORLAN needs 80 x 25";
  const std::string& raw = d.RawOutput();
  const auto first = raw.find(warning);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(raw.find(warning, first + 1), std::string::npos);
  EXPECT_LT(first, raw.find("presents")) << "before the title";
  // Cut at the sixtieth column: nothing of it beyond, nothing on the row below.
  EXPECT_EQ(d.Text(kStatusRow, 54, 7), "F2=Drop");
  EXPECT_EQ(Trimmed(d.Text(kStatusRow, 61, 20)), "");
  EXPECT_EQ(Trimmed(d.Row(kStatusRow + 1)), "");
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

}  // namespace
}  // namespace vorlan::e2e
