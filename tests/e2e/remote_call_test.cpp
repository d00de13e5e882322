// A remote caller on COM1: the door's COM port is one end of a pseudo-terminal pair, and the test
// holds the other end as the caller's terminal while the door's own terminal is the sysop's
// screen. Also the board's way of running a door on Linux, with the caller on standard input and
// output.
#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "caller_terminal.h"
#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

const std::string kUartLineEnd("\0\r\n", 3);
const std::string kFossilLineEnd = "\r\n";

// The title screen as the door sends it, with the driver's line ends. The clear screen is
// followed by a home: a caller's terminal of today does not home the cursor on a clear.
std::string TitleBytes(const std::string& line_end) {
  return "\x1b[2J\x1b[H\x1b[32C\x1b[1m\x1b[31mThe Gallows BBS" + line_end +
         "\x1b[11C\x1b[1m\x1b[32mpresents \x1b[31mVORLAN\x1b[32m V 1.7\x1b[0m\x1b[0m" + line_end +
         "\x1b[5B";
}

class RemoteCall : public RemoteDoorTest {};

struct Driver {
  const char* name;
  std::vector<std::string> args;
  std::string line_end;
};

class BothDrivers : public RemoteCall, public ::testing::WithParamInterface<Driver> {};

TEST_P(BothDrivers, TitleAndMenuReachTheCallerByteForByteWhileTheSysopWatches) {
  DoorOptions options = StillClock();
  options.args = GetParam().args;
  DoorProcess& d = StartRemote(options);
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  const std::string& line_end = GetParam().line_end;
  EXPECT_EQ(caller.RawOutput().substr(0, TitleBytes(line_end).size()), TitleBytes(line_end));
  EXPECT_NE(caller.RawOutput().find("xamine " + line_end + "scores, get"), std::string::npos);
  EXPECT_EQ(caller.RawOutput().find("F1=Close door"), std::string::npos)
      << "the status line is the sysop's alone";

  ASSERT_TRUE(d.WaitForText("2400 Baud"));
  for (int row : {1, 2, kMenuFirstRow, kMenuFirstRow + 1}) {
    EXPECT_EQ(d.Row(row), caller.Screen().Row(row)) << "row " << row;
  }
  EXPECT_EQ(d.Text(kStatusRow, 70, 11), "2400 Baud  ");

  caller.Type("q");
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

INSTANTIATE_TEST_SUITE_P(Remote, BothDrivers,
                         ::testing::Values(Driver{"Uart", {}, kUartLineEnd},
                                           Driver{"Fossil", {"FOSSIL"}, kFossilLineEnd}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RemoteCall, CallerPlaysAWholeGameAgainstTheComputer) {
  DoorProcess& d = StartRemote();
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  caller.Type("P");
  ASSERT_TRUE(caller.WaitForText("Available letters are - ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  caller.Type("Q");
  ASSERT_TRUE(caller.WaitForText("Available letters are - ABCDEFGHIJKLMNOPRSTUVWXYZ"));
  caller.Type("ZEBRA");
  ASSERT_TRUE(caller.WaitForText("Congratulations! You just gained 9 Points"));
  EXPECT_EQ(caller.Screen().Text(10, 40, 5), "ZEBRA");
  ASSERT_TRUE(d.WaitForText("Congratulations! You just gained 9 Points")) << "the sysop watches";
  caller.Type("c");
  ASSERT_TRUE(caller.WaitForText("The definition of ZEBRA is"));
  caller.Type("c");
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  caller.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

TEST_F(RemoteCall, CallerHangingUpMidGameEndsTheCallWithCarrierDropped) {
  DoorProcess& d = StartRemote();
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  caller.Type("P");
  ASSERT_TRUE(caller.WaitForText("Available letters are - "));
  caller.Type("Z");
  ASSERT_TRUE(d.WaitForText("Z____"));
  caller.HangUp();
  EXPECT_EQ(d.WaitForExit(3s), 0);
  // Written where the sysop's cursor stands, which may be the end of a row: read from the stream.
  EXPECT_NE(d.RawOutput().find("Carrier Dropped!\a"), std::string::npos);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

class AnsiAnswer : public RemoteCall, public ::testing::WithParamInterface<char> {};

TEST_P(AnsiAnswer, CallerWithoutAnsiIsAskedFirst) {
  drop.graphics = "0";
  DoorProcess& d = StartRemote();
  ASSERT_TRUE(
      caller.WaitForText("VORLAN uses ANSI and you're not in ANSI mode, do you want ANSI?"));
  caller.Type("x");
  caller.Settle(200ms);
  EXPECT_EQ(caller.RawOutput().find("[2J"), std::string::npos) << "other keys are ignored";
  caller.Type(std::string(1, GetParam()));
  if (GetParam() == 'n') {
    EXPECT_EQ(d.WaitForExit(), 0);
    EXPECT_EQ(caller.RawOutput().find("[Q]uit"), std::string::npos);
  } else {
    EXPECT_TRUE(caller.WaitForText("[Q]uit"));
  }
}

INSTANTIATE_TEST_SUITE_P(Remote, AnsiAnswer, ::testing::Values('n', 'Y'));

// Line 10 of 2 is ANSI colour in RBBS's numbering, as some boards write it: no question, the
// title at once.
TEST_F(RemoteCall, DorInfoGraphicsTwoGoesStraightToTheTitle) {
  drop.graphics = "2";
  DoorProcess& d = StartRemote();
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  EXPECT_EQ(caller.RawOutput().rfind(TitleBytes(kUartLineEnd), 0), 0u) << "the title comes first";
  EXPECT_EQ(caller.RawOutput().find("do you want ANSI?"), std::string::npos);
  caller.Type("q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

TEST_F(RemoteCall, SysopTypesForTheCallerAndF2HangsUp) {
  DoorProcess& d = StartRemote();
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  d.Type("P");  // the sysop chooses at his keyboard
  ASSERT_TRUE(caller.WaitForText("Available letters are - "));
  caller.Type("Z");
  ASSERT_TRUE(caller.WaitForText("Z____"));
  d.Type("E");
  ASSERT_TRUE(caller.WaitForText("ZE___"));
  ASSERT_TRUE(d.WaitForText("ZE___"));

  d.Type("\x1bOQ");  // F2 as xterm sends it
  EXPECT_EQ(d.WaitForExit(3s), 0);
  EXPECT_NE(d.RawOutput().find("Carrier Dropped!\a"), std::string::npos);
}

// A caller's cursor key in the guessing turn, as his terminal sends it: the sequence's last byte
// is a letter of the word, and it must not be taken as his guess. The pieces are written 10 ms
// apart, as a slow line may deliver one key's sequence.
struct ArrowKey {
  const char* name;
  std::vector<std::string> pieces;
};

class CallerArrow : public RemoteCall,
                    public ::testing::WithParamInterface<std::tuple<bool, ArrowKey>> {};

TEST_P(CallerArrow, InTheGuessingTurnUsesNoLetter) {
  const bool stdio = std::get<0>(GetParam());
  DoorProcess* d = nullptr;
  if (stdio) {
    DoorOptions options = StillClock();
    options.env.emplace_back("VORLAN_COM1", "stdio");
    d = &Start(options);
  } else {
    d = &StartRemote();
  }
  const auto type = [&](std::string_view bytes) { stdio ? d->Type(bytes) : caller.Type(bytes); };
  const auto wait = [&](std::string_view text) {
    return stdio ? d->WaitForText(text) : caller.WaitForText(text);
  };

  ASSERT_TRUE(wait("[Q]uit"));
  type("P");
  ASSERT_TRUE(wait("Available letters are - ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  for (const std::string& piece : std::get<1>(GetParam()).pieces) {
    type(piece);
    std::this_thread::sleep_for(10ms);
  }
  type("Z");
  ASSERT_TRUE(wait("Available letters are - ABCDEFGHIJKLMNOPQRSTUVWXY "));
  ASSERT_TRUE(wait("#2 guess"));
  const std::string word = stdio ? d->Text(10, 40, 5) : caller.Screen().Text(10, 40, 5);
  EXPECT_EQ(word, "Z____");
  const std::string shown = stdio ? d->Screen() : caller.Screen().Screen();
  EXPECT_EQ(shown.find("Incorrect input"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Remote, CallerArrow,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(ArrowKey{"UpWhole", {"\x1b[A"}},
                                         ArrowKey{"UpSplitBeforeItsLetter", {"\x1b[", "A"}},
                                         ArrowKey{"DownSplitAfterEsc", {"\x1b", "OB"}})),
    [](const auto& p) {
      return std::string(std::get<0>(p.param) ? "Stdio" : "Pty") + std::get<1>(p.param).name;
    });

// A remote call on COM `com` of the drop file, whose line the environment names.
class ComLine : public DoorTest {
 protected:
  DoorProcess& StartOn(int com, const std::string& line) {
    drop.port = "COM" + std::to_string(com);
    drop.speed = "2400 BAUD,N,8,1";
    DoorOptions options = StillClock();
    options.env.emplace_back("VORLAN_COM" + std::to_string(com), line);
    return Start(options);
  }
};

TEST_F(ComLine, ALineThatCannotBeOpenedIsNamedAndTheCallEnds) {
  DoorProcess& d = StartOn(2, "/nonexistent/ttyUSB7");
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_TRUE(d.WaitForText("COM2: /nonexistent/ttyUSB7: No such file or directory"));
  EXPECT_NE(d.RawOutput().find("Carrier Dropped!\a"), std::string::npos);
  EXPECT_EQ(d.RawOutput().find("[Q]uit"), std::string::npos);
}

// A Linux board starts the door with the caller on its standard input and output; there is no
// local screen then, so nothing but the caller's own text may appear there.
TEST_F(ComLine, StdioLineServesTheCallerOnTheDoorsOwnTerminal) {
  DoorProcess& d = StartOn(1, "stdio");
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  EXPECT_EQ(d.RawOutput().substr(0, TitleBytes(kUartLineEnd).size()), TitleBytes(kUartLineEnd));
  EXPECT_EQ(d.RawOutput().find("Baud"), std::string::npos) << "no status line";
  d.Type("\x1bOR");  // no sysop keys on the caller's line: F3 is just bytes, none a menu letter
  d.Settle(200ms);
  ASSERT_TRUE(d.Running());
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

}  // namespace
}  // namespace vorlan::e2e
