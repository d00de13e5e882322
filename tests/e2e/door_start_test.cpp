// The first screen of a local call (title, menu, status line) and the keys at the main menu.
#include <gtest/gtest.h>
#include <signal.h>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

constexpr int kRed = 1;
constexpr int kGreen = 2;
constexpr int kCyan = 6;
constexpr int kBrightYellow = 11;

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

using DoorScreen = DoorTest;

TEST_F(DoorScreen, TitleCentresTheBoardNameAndShowsTheProductLine) {
  config.Line(8) = "The Gallows BBS";  // 15 characters: (80 - 15) / 2 = 32 columns right
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));

  EXPECT_EQ(d.Row(1), Blanks(32) + "The Gallows BBS" + Blanks(33));
  for (int c = 33; c <= 47; ++c) {
    EXPECT_EQ(d.Cell(1, c).fg.index, kRed) << "row 1, column " << c;
    EXPECT_TRUE(d.Cell(1, c).bold) << "row 1, column " << c;
  }

  EXPECT_EQ(d.Row(2), Blanks(11) + "presents VORLAN V 1.7" + Blanks(48));
  for (int c = 12; c <= 32; ++c) {
    const int expected = (c >= 21 && c <= 26) ? kRed : kGreen;  // the word VORLAN is red
    EXPECT_EQ(d.Cell(2, c).fg.index, expected) << "row 2, column " << c;
    EXPECT_TRUE(d.Cell(2, c).bold) << "row 2, column " << c;
  }
}

TEST_F(DoorScreen, ControlCodesInTheNameAndAnOverlongBoardNameAreHarmless) {
  config.Line(8) = std::string(50, 'A') + std::string(50, 'B');
  drop.first_name = "Ja\x1b[2J\x07ne";
  drop.last_name =
      "D\x7fo\x1b"
      "e";
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  ASSERT_TRUE(d.WaitForText("F2=Drop carrier"));
  EXPECT_EQ(d.Row(1), std::string(50, 'A') + std::string(30, 'B'));
  EXPECT_EQ(d.RawOutput().find("\x1b[-"), std::string::npos) << "a cursor move to the left";
  EXPECT_EQ(d.RawOutput().find('\x07'), std::string::npos);
  EXPECT_EQ(d.RawOutput().find("\x1b[2J\x07"), std::string::npos);
  EXPECT_EQ(d.Row(kStatusRow).substr(0, 13), "JA[2JNE DOE  ");
}

// The menu text is cyan, each choice's brackets green and its letter red, all of it bold.
void ExpectMenuColours(const DoorProcess& d, int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int col = static_cast<int>(i) + 1;
    int expected = kCyan;
    if (text[i] == '[' || text[i] == ']') {
      expected = kGreen;
    } else if (i > 0 && text[i - 1] == '[') {
      expected = kRed;
    }
    const ScreenCell cell = d.Cell(row, col);
    EXPECT_EQ(cell.fg.index, expected)
        << "row " << row << ", column " << col << " '" << text[i] << "'";
    EXPECT_TRUE(cell.bold) << "row " << row << ", column " << col;
  }
}

TEST_F(DoorScreen, NewCallerSeesTheMenuWithoutGamesWrappedAndColoured) {
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));

  EXPECT_EQ(d.Row(kMenuFirstRow), kMenuRow1 + Blanks(80 - kMenuRow1.size()));
  EXPECT_EQ(d.Row(kMenuFirstRow + 1), kMenuRow2 + Blanks(80 - kMenuRow2.size()));
  ExpectMenuColours(d, kMenuFirstRow, kMenuRow1);
  ExpectMenuColours(d, kMenuFirstRow + 1, kMenuRow2);
  for (int r : {3, 4, 5, 6, 7}) EXPECT_EQ(d.Row(r), Blanks(80)) << "row " << r;
}

TEST_F(DoorScreen, StatusLineShowsCallerTimeKeysAndSpeedInItsColumns) {
  drop.first_name = "Alexandrina";  // the name is upper-cased and cut to 20 characters
  drop.last_name = "Wolkenstein-Hartmann";
  drop.minutes = "45";
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("F2=Drop carrier"));

  EXPECT_EQ(d.Row(kStatusRow),
            "ALEXANDRINA WOLKENST |Time left=45    |F1=Close door|"
            "F2=Drop carrier|LOCAL      ");
  for (int c = 1; c <= 80; ++c) {
    const ScreenCell cell = d.Cell(kStatusRow, c);
    const bool bar = c == 22 || c == 39 || c == 53 || c == 69;
    EXPECT_EQ(cell.bg.index, kGreen) << "status line, column " << c;
    EXPECT_EQ(cell.fg.index, bar ? kRed : kBrightYellow) << "status line, column " << c;
  }
}

class QuitKey : public DoorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuitKey, EndsTheDoorAndRestoresTheTerminal) {
  DoorProcess& d = Start();
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  d.Type(GetParam());
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

INSTANTIATE_TEST_SUITE_P(Menu, QuitKey, ::testing::Values("Q", "q"));

using MenuKeys = DoorTest;

TEST_F(MenuKeys, KeysOutsideTheMenuChangeNothingAndTheDoorWaitsOn) {
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("F2=Drop carrier"));
  d.Settle(300ms);
  const std::string screen = d.Screen();
  const auto cursor = d.Cursor();

  // Left and Right as xterm sends them arrive as their PC scan codes, the
  // letters K and M, and F3 as "=": none is a menu letter. (Up and Down
  // arrive as H and P, which are.)
  for (const char* key : {"X", "1", "\x1b[D", "\x1b[C", "\x1bOR", "z", "\r"}) {
    d.Type(key);
    d.Settle(300ms);
    EXPECT_EQ(d.Screen(), screen) << "after typing " << ::testing::PrintToString(key);
    EXPECT_EQ(d.Cursor(), cursor) << "after typing " << ::testing::PrintToString(key);
    ASSERT_TRUE(d.Running()) << "after typing " << ::testing::PrintToString(key);
  }
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

TEST_F(MenuKeys, F1ClosesTheDoorAtOnce) {
  DoorProcess& d = Start();
  ASSERT_TRUE(d.WaitForText("F1=Close door"));
  d.Type("\x1bOP");  // F1 as xterm sends it
  EXPECT_EQ(d.WaitForExit(2s), 0);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

// The board ends a door with SIGTERM, or the line hangs up with SIGHUP: both
// are orderly ends that put the terminal back.
TEST_F(MenuKeys, TerminationSignalsEndTheCallInOrder) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    DoorProcess& d = Start();
    ASSERT_TRUE(d.WaitForText("F1=Close door"));
    ASSERT_EQ(::kill(d.Pid(), sig), 0);
    EXPECT_EQ(d.WaitForExit(2s), 0);
    EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
  }
}

TEST_F(MenuKeys, EvenAFaultLeavesTheTerminalAsItWas) {
  DoorProcess& d = Start();
  ASSERT_TRUE(d.WaitForText("F1=Close door"));
  ASSERT_EQ(::kill(d.Pid(), SIGSEGV), 0);
  d.WaitForExit(5s);
  EXPECT_FALSE(d.Running());
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

}  // namespace
}  // namespace vorlan::e2e
