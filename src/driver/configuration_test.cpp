/*
 * These tests run ReadConfiguration against fake console, port and clock objects, with real files
 * written to a temporary directory that serves as the current one. A test writes the configuration
 * and drop files first, because building a ConfigRun performs the whole read at once. It then
 * checks the settings left in the call state, or the exact text on the local screen when the read
 * ended the program. The sample drop files are shared by many tests, some of which replace the
 * caller's name to show which file was read.
 */
#include "driver/configuration.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/program_end.h"
#include "strings/numbers.h"
#include "support/fakes.h"

namespace vorlan::driver {
namespace {

using testing::TempDir;
using testing::TestDoor;

constexpr char kDorInfo[] =
    "BOARD\r\nSYS\r\nOP\r\nCOM0\r\n0 BAUD,N,8,1\r\n0\r\nANN\r\nLEE\r\nTOWN\r\n1\r\n10\r\n30\r\n";
constexpr char kCurrUser[] =
    "ann lee\r\n10\r\n0\r\n555\r\nTOWN\r\n1\r\n2400\r\nN\r\n8\r\n1\r\n\r\nMain\r\n30\r\nANSI\r\n";

struct ConfigRun {
  TestDoor t;
  // Built from the fakes in t, so t has to stay declared before it: members are initialized in
  // declaration order.
  call::CallState cs{t.console, t.port, t.clock};
  bool ended = false;
  std::string screen;

  explicit ConfigRun(const std::vector<std::string>& words = {}, const std::string& drop_file = "",
                     int node = 0, std::string_view keys = "") {
    // Options and typed keys must be in place before the read, which consults them while it runs.
    cs.DropFileOption = drop_file;
    cs.NodeOption = node;
    t.console.Type(keys);
    try {
      ReadConfiguration(cs, words);
    } catch (const platform::ProgramEnd& e) {
      ended = true;
      // Even a configuration error ends with exit code 0.
      EXPECT_EQ(e.Code, 0);
    }
    screen = t.console.output;
  }
};

// An empty string becomes an empty line, which takes a setting's default just as a missing line
// does.
std::string Config(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

TEST(ConfigurationTest, FullFileAndDefaults) {
  TempDir dir;
  dir.Write("dorinfo1.def", kDorInfo);
  dir.Write("vorlan.cfg", Config({"dorinfo1.def", "3", "10", "20", "5", "6", "7", "My Board"}));
  ConfigRun full;
  ASSERT_FALSE(full.ended) << full.screen;
  const call::GameSettings& s = full.cs.Settings;
  EXPECT_EQ(s.DoorFileLine, "DORINFO1.DEF");
  EXPECT_EQ(s.TurnsPerGame, 3);
  EXPECT_EQ(s.DaysKeepGames, 10);
  EXPECT_EQ(s.DaysKeepUsers, 20);
  EXPECT_EQ(s.ComputerGamesPerDay, 5);
  EXPECT_EQ(s.GamesPerPlayer, 6);
  EXPECT_EQ(s.IdleMinutes, 7);
  EXPECT_EQ(full.cs.Door.IdleMinutes, 7);
  EXPECT_EQ(s.BbsName, "My Board");
  EXPECT_EQ(full.cs.Door.Info.CallerName, "ANN LEE");
  EXPECT_EQ(full.cs.Door.Info.TimeAllowed, 30);
  EXPECT_FALSE(full.cs.LockingOn);
  EXPECT_EQ(full.screen, "");

  dir.Write("vorlan.cfg", "DORINFO1.DEF\n2");
  ConfigRun two;
  ASSERT_FALSE(two.ended) << two.screen;
  EXPECT_EQ(two.cs.Settings.DaysKeepGames, 14);
  EXPECT_EQ(two.cs.Settings.DaysKeepUsers, 14);
  EXPECT_EQ(two.cs.Settings.ComputerGamesPerDay, 99);
  EXPECT_EQ(two.cs.Settings.GamesPerPlayer, 99);
  EXPECT_EQ(two.cs.Settings.IdleMinutes, 3);
  EXPECT_EQ(two.cs.Settings.BbsName, "");
}

TEST(ConfigurationTest, EveryBadLineHasItsMessage) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {{"NOWHERE/DORINFO1.DEF", "3"},
       "Door file not found. Check your vorlan.CFG file\r\nLooked for "
       "{dir}/NOWHERE/DORINFO1.DEF\r\n"},
      {{"DORINFO1.DEF", ""}, "Check line 2 of vorlan.CFG file. Incorrect format!\r\n"},
      {{"DORINFO1.DEF", "three"}, "Check line 2 of vorlan.CFG file. Incorrect format!\r\n"},
      {{"DORINFO1.DEF", "3", "x"}, "Check line 3 of vorlan.CFG file. Incorrect format!\r\n"},
      {{"DORINFO1.DEF", "3", "", "1.5"}, "Check line 4 of vorlan.CFG file. Incorrect format!\r\n"},
      {{"DORINFO1.DEF", "3", "", "", "7 "},
       "Check line 5 of vorlan.CFG file. Incorrect format!\r\n"},
      {{"DORINFO1.DEF", "3", "", "", "", "$G"},
       "Check line 6 of vorlan.CFG file. Incorrect format!\r\n"},
      {{"DORINFO1.DEF", "3", "", "", "", "", "-"},
       "Check line 7 of vorlan.CFG file. Incorrect format!\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("DORINFO1.DEF", kDorInfo);
    dir.Write("vorlan.cfg", Config(c.lines));
    ConfigRun r;
    EXPECT_TRUE(r.ended) << c.message;
    std::string expected = c.message;
    if (auto at = expected.find("{dir}"); at != std::string::npos)
      expected.replace(at, 5, dir.path());
    EXPECT_EQ(r.screen, expected);
    // Configuration messages must not reach the caller's port.
    EXPECT_EQ(r.t.port.sent, "");
  }
}

TEST(ConfigurationTest, MissingConfigurationWaitsASecondAndEnds) {
  TempDir dir;
  // PATH is searched too, so it is narrowed to the empty directory to keep a vorlan.cfg elsewhere
  // from being found.
  setenv("PATH", dir.path().c_str(), 1);
  ConfigRun r;
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.screen, ".CFG File not found!\r\nLooked for " + dir.path() + "/vorlan.cfg\r\n");
  EXPECT_EQ(r.t.clock.delays, std::vector<int>{1000});
  // Another configuration's word names that file, whole.
  ConfigRun other({"boards/my.cfg"});
  EXPECT_EQ(other.screen,
            ".CFG File not found!\r\nLooked for " + dir.path() + "/BOARDS/MY.CFG\r\n");
}

TEST(ConfigurationTest, CommandWords) {
  TempDir dir;
  dir.Write("CURRUSER.2", kCurrUser);
  dir.Write("CURRUSER.BBS", kCurrUser);
  dir.Write("vorlan.cfg", Config({"CURRUSER", "3"}));

  ConfigRun plain;
  ASSERT_FALSE(plain.ended) << plain.screen;
  EXPECT_EQ(plain.cs.NodeSuffix, ".BBS");
  EXPECT_FALSE(plain.cs.LockingOn);

  ConfigRun node({"2node", "fossilu"});
  ASSERT_FALSE(node.ended) << node.screen;
  EXPECT_EQ(node.cs.NodeSuffix, ".2");
  EXPECT_TRUE(node.cs.LockingOn);
  EXPECT_EQ(node.cs.FossilWord, "FOSSILU");
  EXPECT_EQ(node.cs.Door.Info.CallerName, "ANN LEE");

  // Without a digit the word still turns locking on but gives no suffix, so CURRUSER falls back to
  // ".BBS".
  ConfigRun bare({"NODE"});
  EXPECT_EQ(bare.cs.NodeSuffix, ".BBS");
  EXPECT_TRUE(bare.cs.LockingOn);

  ConfigRun setup({"Setup"}, "", 0, "Q");  // the setup utility's menu, left at once
  EXPECT_TRUE(setup.cs.SetupRan);
  EXPECT_TRUE(setup.cs.Door.Info.LocalMode);
}

TEST(ConfigurationTest, TheCallsClockStartsAfterTheSetupUtility) {
  TempDir dir;
  dir.Write("dorinfo1.def", kDorInfo);
  dir.Write("vorlan.cfg", Config({"dorinfo1.def", "3"}));
  // ConfigRun would read at once, before the start time and the clock could be set, so the call
  // state is built by hand.
  TestDoor t;
  call::CallState cs{t.console, t.port, t.clock};
  cs.Door.StartHour = 9;  // the door started at 9:15; the sysop left the utility at 10:40
  cs.Door.StartMinute = 15;
  t.clock.Set(2026, 12, 22, 10, 40);
  t.console.Type("Q");
  ReadConfiguration(cs, {"SETUP"});
  EXPECT_EQ(cs.Door.StartHour, 10);
  EXPECT_EQ(cs.Door.StartMinute, 40);
  EXPECT_EQ(cs.Today.DateText, "12/22/26");
}

// Only the configuration file is found along PATH; the drop file it names is taken from the
// current directory, not from bin.
TEST(ConfigurationTest, OtherConfigurationFileAlongPath) {
  TempDir dir;
  dir.Write("bin/MY.CFG", Config({"DORINFO1.DEF", "4"}));
  dir.Write("DORINFO1.DEF", kDorInfo);
  setenv("PATH", (dir.path() + "/bin").c_str(), 1);
  ConfigRun r({"my.cfg"});
  ASSERT_FALSE(r.ended) << r.screen;
  EXPECT_EQ(r.cs.Settings.TurnsPerGame, 4);
}

TEST(ConfigurationTest, NodeWithDorInfoReadsTheNodesOwnFile) {
  TempDir dir;
  dir.Write("dorinfo1.def", kDorInfo);
  dir.Write("dorinfo3.def",
            std::string(kDorInfo).replace(std::string(kDorInfo).find("ANN"), 3, "BOB"));
  dir.Write("vorlan.cfg", Config({"dorinfo1.def", "3"}));
  ConfigRun r({"3NODE"});
  ASSERT_FALSE(r.ended) << r.screen;
  EXPECT_EQ(r.cs.Door.Info.CallerName, "BOB LEE");
}

// Each node reads its own drop file, never another node's: the files of a
// board with nodes 1, 3, 10, 12, 35 (DORINFO1, 3, A, C, Z and CURRUSER.n), each
// naming its node's caller.
TEST(ConfigurationTest, EveryNodeNumberReadsOnlyItsOwnDropFile) {
  struct Case {
    const char* line1;
    const char* word;
    const char* caller;  // empty: "Door file not found"
  } cases[] = {
      {"DORINFO1.DEF", "3NODE", "NODE3 LEE"},   {"DORINFO1.DEF", "10NODE", "NODE10 LEE"},
      {"DORINFO1.DEF", "12NODE", "NODE12 LEE"}, {"DORINFO1.DEF", "012NODE", "NODE12 LEE"},
      {"DORINFO1.DEF", "35NODE", "NODE35 LEE"}, {"DORINFO1.DEF", "NODE", "NODE1 LEE"},
      {"DORINFO1.DEF", "13NODE", ""},           {"DORINFO1.DEF", "36NODE", ""},
      {"DORINFO1.DEF", "100NODE", ""},          {"CURRUSER", "12NODE", "NODE12"},
      {"CURRUSER", "1NODE", "NODE1"},           {"CURRUSER", "13NODE", ""},
  };
  // 012NODE loses its leading zero and gives ".12", and 'A' + (12 - 10) selects DORINFOC.DEF.
  // 13NODE leads to DORINFOD.DEF, which is absent, while 36 and 100 are past node 35 and give no
  // path at all.
  TempDir dir;
  for (const auto& [node, letter] :
       std::vector<std::pair<int, char>>{{1, '1'}, {3, '3'}, {10, 'A'}, {12, 'C'}, {35, 'Z'}}) {
    const std::string name = "NODE" + std::to_string(node);
    std::string dorinfo = kDorInfo;
    dir.Write(std::string("DORINFO") + letter + ".DEF",
              dorinfo.replace(dorinfo.find("ANN"), 3, name));
    std::string curruser = kCurrUser;
    dir.Write("CURRUSER." + std::to_string(node), curruser.replace(0, 7, name));
  }
  for (const Case& c : cases) {
    dir.Write("vorlan.cfg", Config({c.line1, "3"}));
    ConfigRun r({c.word});
    if (*c.caller == '\0') {
      EXPECT_TRUE(r.ended) << c.line1 << " " << c.word;
      // Only the first line is compared, since "Looked for" follows just when there was a path to
      // try, which nodes 36 and 100 lack.
      EXPECT_EQ(r.screen.substr(0, r.screen.find("\r\n") + 2),
                "Door file not found. Check your vorlan.CFG file\r\n")
          << c.word;
    } else {
      EXPECT_FALSE(r.ended) << c.line1 << " " << c.word << ": " << r.screen;
      EXPECT_EQ(r.cs.Door.Info.CallerName, c.caller) << c.line1 << " " << c.word;
    }
  }
}

// The suffix makes OTHER into OTHER.BBS, which exists, but its kind is unknown and it gets the
// same message as a missing file.
TEST(ConfigurationTest, ExistingFileThatIsNoDropFileIsRefused) {
  TempDir dir;
  dir.Write("OTHER.BBS", "x");
  dir.Write("vorlan.cfg", Config({"OTHER", "3"}));
  ConfigRun r;
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.screen, "Door file not found. Check your vorlan.CFG file\r\nLooked for " +
                          dir.path() + "/OTHER.BBS\r\n");
}

constexpr char kDoor32[] =
    "0\r\n0\r\n38400\r\nBBS\r\n1\r\nAnn Lee\r\nAnnie\r\n10\r\n30\r\n1\r\n3\r\n";

TEST(ConfigurationTest, DropFileKindAndNodeFromLineOneOrTheCommandLine) {
  struct Case {
    const char* line1;
    const char* drop_file;  // --drop-file
    int node;               // --node
    const char* expected_name;
  } cases[] = {
      {"DOOR.SYS", "", 0, "DOORSYS"},
      {"door32.sys", "", 0, "ANNIE"},
      {"DOOR.SYS", "", 12, "NODE TWELVE"},               // the node's own file: DOOR.SYS.12
      {"DORINFO1.DEF", "node3/Door32.Sys", 3, "ANNIE"},  // overrides line 1, no suffix added
      {"DORINFO1.DEF", "curruser.cfg.d/DORINFO1.DEF", 0, "ANN LEE"},  // only the name decides
      {"DORINFO1.DEF", "bbs/CURRUSER.BBS", 0, "ANN LEE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line1) + " " + c.drop_file);
    TempDir dir;
    dir.Write("door.sys", "COM0:\n0\n8\n1\n\n\n\n\n\nDoorSys\n\n\n\n\n10\n\n\n\n30\n");
    dir.Write("DOOR.SYS.12", "COM0:\n0\n8\n12\n\n\n\n\n\nNode Twelve\n\n\n\n\n10\n\n\n\n30\n");
    dir.Write("DOOR32.SYS", kDoor32);
    dir.Write("node3/door32.sys", kDoor32);
    dir.Write("DORINFO1.DEF", kDorInfo);
    dir.Write("curruser.cfg.d/dorinfo1.def", kDorInfo);
    dir.Write("bbs/curruser.bbs", kCurrUser);
    dir.Write("vorlan.cfg", Config({c.line1, "3"}));
    ConfigRun r({}, c.drop_file, c.node);
    ASSERT_FALSE(r.ended) << r.screen;
    EXPECT_EQ(r.cs.Door.Info.CallerName, c.expected_name);
    EXPECT_EQ(r.cs.Door.Info.TimeAllowed, 30);
    // The node number alone turns locking on; naming a drop file does not.
    EXPECT_EQ(r.cs.LockingOn, c.node > 0);
  }
}

TEST(ConfigurationTest, DropFileOptionThatCannotBeReadIsRefused) {
  TempDir dir;
  dir.Write("DORINFO1.DEF", kDorInfo);
  dir.Write("caller.txt", "x");
  dir.Write("vorlan.cfg", Config({"DORINFO1.DEF", "3"}));
  ConfigRun missing({}, "node1/door32.sys");
  EXPECT_TRUE(missing.ended);
  EXPECT_EQ(missing.screen, "Door file not found: node1/door32.sys\r\n");
  ConfigRun unknown({}, "caller.txt");
  EXPECT_TRUE(unknown.ended);
  EXPECT_EQ(unknown.screen,
            "Not a drop file the door reads: caller.txt (DORINFO*.DEF, DOOR.SYS, DOOR32.SYS or "
            "CURRUSER*)\r\n");
}

}  // namespace
}  // namespace vorlan::driver
