// What a remote caller's terminal of today shows and sends: a terminal that keeps the cursor
// where it was on a clear screen (as xterm and the telnet clients do; the test's terminal does
// too), the DEL key for backspace, control keys that must not come back, a UTF-8 terminal, and a
// menu that follows the games other nodes start.
#include <gtest/gtest.h>

#include <string>

#include "caller_terminal.h"
#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

class CallerScreen : public RemoteDoorTest {};

TEST_F(CallerScreen, TitleLandsAtTheTopAfterAGame) {
  DoorProcess& d = StartRemote();
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  caller.Type("P");
  ASSERT_TRUE(caller.WaitForText("Available letters are - "));
  caller.Type("ZEBRA");
  ASSERT_TRUE(caller.WaitForText("Congratulations! You just gained"));
  caller.Type("c");
  ASSERT_TRUE(caller.WaitForText("The definition of ZEBRA is"));
  caller.Type("c");
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  // The cursor stood low on the screen when the title was cleared for.
  EXPECT_EQ(caller.Screen().Row(1),
            std::string(32, ' ') + "The Gallows BBS" + std::string(33, ' '));
  EXPECT_EQ(caller.Screen().Text(2, 1, 32), std::string(11, ' ') + "presents VORLAN V 1.7");
  EXPECT_EQ(caller.Screen().Text(kMenuFirstRow, 1, 17), "Would you like to");
  caller.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

TEST_F(CallerScreen, DelErasesOnTheCallersScreenAndControlKeysAreNotEchoed) {
  DoorProcess& d = StartRemote();
  OpenTheWordEditor(caller);
  caller.Type("ZEBRAQ");
  ASSERT_TRUE(caller.WaitForText("ZEBRAQ"));
  caller.Type("\x7f");  // Backspace as PuTTY, the Linux console and telnet clients send it
  ASSERT_TRUE(caller.WaitForBytes("\b \b"));
  caller.Settle(200ms);
  EXPECT_FALSE(caller.Screen().Shows("ZEBRAQ")) << caller.Screen().Screen();
  EXPECT_TRUE(caller.Screen().Shows("ZEBRA"));
  EXPECT_FALSE(d.Shows("ZEBRAQ")) << "the sysop's screen erases it too";

  const std::size_t sent = caller.RawOutput().size();
  caller.Type("\x0e\x0f\x1b");  // ^N and ^O switch a terminal's character set; ESC alone
  caller.Settle(300ms);
  caller.Type("\r");
  ASSERT_TRUE(caller.WaitForText("You entered \"ZEBRA\", is this correct(Y/N)?"));
  const std::string after = caller.RawOutput().substr(sent);
  EXPECT_EQ(after.find_first_of("\x0e\x0f"), std::string::npos) << "a control key came back";
  EXPECT_NE(after.rfind("\x1b[", 0), 0u) << "the lone ESC came back";
  caller.Type("N");
}

struct CharsetWay {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;
};

class Utf8Caller : public CallerScreen, public ::testing::WithParamInterface<CharsetWay> {};

TEST_P(Utf8Caller, SeesTheGallowsInUtf8) {
  DoorOptions options = StillClock();
  options.args = GetParam().args;
  options.env = GetParam().env;
  DoorProcess& d = StartRemote(options);
  ASSERT_TRUE(caller.WaitForText("[Q]uit"));
  caller.Type("P");
  ASSERT_TRUE(caller.WaitForText("Available letters are - "));
  // The noose's top beam: CP437 0xDC, the lower half block.
  EXPECT_EQ(caller.Screen().Text(1, 4, 3), "\u2584\u2584\u2584");
  EXPECT_EQ(caller.RawOutput().find("\xdc\xdc"), std::string::npos) << "raw CP437 was sent";
  // A character typed on a UTF-8 terminal is one key: e acute is no letter to guess.
  caller.Type("\xc3\xa9");
  ASSERT_TRUE(caller.WaitForText("Incorrect input. Please enter a letter"));
  EXPECT_TRUE(d.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Remote, Utf8Caller,
    ::testing::Values(CharsetWay{"Option", {"--caller-charset", "utf-8"}, {}},
                      CharsetWay{"Environment", {}, {{"VORLAN_CALLER_CHARSET", "UTF-8"}}}),
    [](const auto& p) { return std::string(p.param.name); });

// Node 1 sits at its menu while a caller on node 2 starts a game: at the next minute change the
// menu is drawn again with the challenge choice, and C takes it.
TEST(MenuFollowsTheGameFile, GameStartedOnAnotherNodeBringsTheChallengeChoice) {
  Installation inst;
  InstallGallows(inst);
  Config config;
  config.Line(7) = "0";  // no idle limit: node 1 waits at its menu as long as the test needs
  inst.WriteConfig(config);
  inst.WriteDropFile(Caller("Jane", "Doe"));
  inst.WriteDropFile(Caller("Bob", "Smith"), "DORINFO2.DEF");

  DoorOptions first = FastClock();
  first.args = {"NODE"};
  DoorProcess one(inst, first);
  ASSERT_TRUE(one.WaitForText("[Q]uit", 10s));
  EXPECT_FALSE(one.Shows("[C]hallenge"));

  DoorOptions second = StillClock();
  second.args = {"--node", "2", "--drop-file", "DORINFO2.DEF"};
  DoorProcess two(inst, second);
  ASSERT_TRUE(two.WaitForText("[Q]uit", 10s));
  two.Type("S");
  ASSERT_TRUE(two.WaitForText("Are you sure you want to start a game?-"));
  two.Type("Y");
  ASSERT_TRUE(two.WaitForText("[E]nter a word"));
  two.Type("C");
  ASSERT_TRUE(two.WaitForText("Computer picked"));
  two.Type("Y");
  ASSERT_TRUE(two.WaitForText("[Q]uit"));

  // A minute of node 1's clock is a second of the test's.
  ASSERT_TRUE(one.WaitForText("[C]hallenge a user", 3s));
  EXPECT_TRUE(one.Shows("The Gallows BBS"));
  one.Type("C");
  EXPECT_TRUE(one.WaitForText("[1] BOB SMITH"));
  two.Type("Q");
  EXPECT_EQ(two.WaitForExit(), 0);
}

}  // namespace
}  // namespace vorlan::e2e
