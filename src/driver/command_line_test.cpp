/*
 * Checks what ParseCommandLine makes of whole argument lists: which parts become option values,
 * which stay command words and which are refused. Each call builds a fresh CommandLine, so nothing
 * carries over from one case to the next. Refusals and character sets run from tables, and the
 * error texts are compared whole, so rewording a message in the parser means changing it here too.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace vorlan::driver {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, OptionsAreTakenOutOfTheWords) {
  CommandLine cl = ParseCommandLine({"2NODE", "--drop-file", "/bbs/node2/door32.sys", "--node=12",
                                     "fossil", "--stdio", "my.cfg"});
  EXPECT_EQ(cl.What, Action::Run);
  // The words keep their order and letter case, and "my.cfg" stays a word because --stdio takes no
  // value.
  EXPECT_EQ(cl.Words, (std::vector<std::string>{"2NODE", "fossil", "my.cfg"}));
  EXPECT_EQ(cl.DropFile, "/bbs/node2/door32.sys");
  EXPECT_EQ(cl.Node, 12);
  EXPECT_TRUE(cl.Stdio);

  // A path holding NODE or .CFG is the option's value, never a word.
  cl = ParseCommandLine({"--drop-file", "/NODE1/x.cfg/DOOR.SYS", "--connect", "127.0.0.1:2323"});
  EXPECT_TRUE(cl.Words.empty());
  EXPECT_EQ(cl.Connect, "127.0.0.1:2323");
  // Options left out keep the defaults of CommandLine; -1 is distinct from a given 0.
  EXPECT_EQ(cl.TimeLeft, -1);
  EXPECT_FALSE(cl.Local);

  // SETUP follows a flag, not an option waiting for a value, so it must come out as a word.
  cl = ParseCommandLine({"--time-left", "8", "--local", "SETUP"});
  EXPECT_EQ(cl.What, Action::Run);
  EXPECT_EQ(cl.TimeLeft, 8);
  EXPECT_TRUE(cl.Local);
  EXPECT_EQ(cl.Words, std::vector<std::string>{"SETUP"});
  // Both ends of the range are accepted; the refusals below try -5 and 32768, which lie outside
  // it.
  EXPECT_EQ(ParseCommandLine({"--time-left=0"}).TimeLeft, 0);
  EXPECT_EQ(ParseCommandLine({"--time-left=32767"}).TimeLeft, 32767);
}

TEST(CommandLineTest, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(ParseCommandLine({"SETUP", "--help"}).What, Action::Help);
  // Of the two, the one that comes first decides.
  EXPECT_EQ(ParseCommandLine({"--version", "--help"}).What, Action::Version);
  EXPECT_NE(UsageText().find("--drop-file PATH"), std::string::npos);
  // A search backwards from position 0 finds the name only at the very start, so the version
  // itself is left open.
  EXPECT_EQ(VersionText().rfind("vorlan ", 0), 0u);
}

// "--node" and its like stand last on their line, so value() finds nothing to take. In
// "--time-left -5" the dash does not stop "-5" from being taken, so the complaint is about the
// number.
TEST(CommandLineTest, BadOptionsAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--fossil"}, "unknown option --fossil"},
      {{"--node"}, "option --node needs the node number"},
      {{"--node", "0"}, "option --node: \"0\" is not a node number from 1 to 999"},
      {{"--node", "3a"}, "option --node: \"3a\" is not a node number from 1 to 999"},
      {{"--node", "1000"}, "option --node: \"1000\" is not a node number from 1 to 999"},
      {{"--drop-file"}, "option --drop-file needs the drop file's path"},
      {{"--connect", "bbs.example"}, "option --connect: \"bbs.example\" is not HOST:PORT"},
      {{"--connect", "bbs:70000"}, "option --connect: \"bbs:70000\" is not HOST:PORT"},
      {{"--stdio=yes"}, "option --stdio takes no value"},
      {{"--time-left"}, "option --time-left needs the minutes the caller has left"},
      {{"--time-left", "-5"},
       "option --time-left: \"-5\" is not a number of minutes from 0 to 32767"},
      {{"--time-left", "32768"},
       "option --time-left: \"32768\" is not a number of minutes from 0 to 32767"},
      {{"--time-left", "8m"},
       "option --time-left: \"8m\" is not a number of minutes from 0 to 32767"},
      {{"--local=1"}, "option --local takes no value"},
      {{"--local", "--stdio"},
       "option --local is a call without a line: it goes with neither --stdio"},
      {{"--connect", "h:1", "--local"},
       "option --local is a call without a line: it goes with neither --connect"},
      {{"--caller-charset"}, "option --caller-charset needs cp437 or utf-8"},
      {{"--caller-charset=latin1"}, "option --caller-charset: \"latin1\" is not cp437 or utf-8"},
      {{"--stdio", "--connect", "h:1"},
       "options --stdio and --connect name two different lines: give one"},
  };
  for (const auto& c : cases) {
    CommandLine cl = ParseCommandLine(c.args);
    // The expected text is printed on failure to tell which row of the table failed.
    EXPECT_EQ(cl.What, Action::Error) << c.error;
    EXPECT_EQ(cl.Error, c.error);
  }
}

// The "nonsense" row must still run: the variable is not examined once the option is given. UTF8
// and UTF-8 show that case and the hyphen do not matter.
TEST(CommandLineTest, CallerCharsetFromTheOptionOrTheEnvironment) {
  struct Case {
    std::vector<std::string> args;
    std::string env;
    bool utf8;
  } cases[] = {
      {{}, "", false},
      {{"--caller-charset", "utf-8"}, "", true},
      {{"--caller-charset=UTF8"}, "", true},
      {{}, "UTF-8", true},
      {{"--caller-charset", "cp437"}, "utf-8", false},  // the option wins
      {{"--caller-charset", "utf-8"}, "nonsense", true},
  };
  for (const auto& c : cases) {
    CommandLine cl = ParseCommandLine(c.args, c.env);
    EXPECT_EQ(cl.What, Action::Run) << c.env;
    EXPECT_EQ(cl.CallerUtf8, c.utf8) << c.env;
  }
  // Without the option a bad name in the variable is refused, and the message names the variable
  // so the sysop knows where to look.
  CommandLine bad = ParseCommandLine({}, "latin1");
  EXPECT_EQ(bad.What, Action::Error);
  EXPECT_EQ(bad.Error, "VORLAN_CALLER_CHARSET: \"latin1\" is not cp437 or utf-8");
}

}  // namespace
}  // namespace vorlan::driver
