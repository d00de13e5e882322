// Start-up with a missing or faulty configuration: the door says what is wrong on the sysop's
// screen and hands the line back (exit code 0); and the drop file is found whatever its case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

using Configuration = DoorTest;

void ExpectRefusal(DoorProcess& d, const std::string& message) {
  EXPECT_TRUE(d.WaitForText(message));
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_EQ(d.Screen().find("Would you like"), std::string::npos) << "the menu was shown";
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

TEST_F(Configuration, MissingConfigurationFile) {
  inst.WriteDropFile(drop);
  DoorProcess& d = StartAsIs();
  EXPECT_TRUE(d.WaitForText(".CFG File not found!"));
  ExpectRefusal(d, "Looked for " + (inst.Dir() / "vorlan.cfg").string());
}

// A message that ends the door before the caller's line is open reaches standard error, and the
// log line says what it was; so does a fault.
TEST_F(Configuration, WhatEndsADoorWithoutATerminalReachesStandardErrorAndTheLog) {
  inst.WriteConfig(config);
  inst.WriteFile("caller.txt", "not a drop file\r\n");
  const auto [said, code] = RunWithoutATerminal(inst, {"--drop-file", "caller.txt"});
  EXPECT_EQ(code, 0);
  const std::string message = "Not a drop file the door reads: caller.txt";
  EXPECT_NE(said.find(message), std::string::npos) << said;
  EXPECT_NE(ReadFile(inst.Dir() / "vorlan.log").find("configuration: " + message),
            std::string::npos)
      << ReadFile(inst.Dir() / "vorlan.log");

  // A user file that is a FIFO: a run-time error, at once, with the reason.
  inst.WriteDropFile(drop);
  ASSERT_EQ(::mkfifo((inst.Dir() / "vorluser.dat").c_str(), 0644), 0);
  const auto [fault, fault_code] = RunWithoutATerminal(inst, {});
  EXPECT_EQ(fault_code, 5);
  EXPECT_NE(fault.find("vorluser.dat is not a regular file"), std::string::npos) << fault;
}

TEST_F(Configuration, MissingDropFile) {
  inst.WriteConfig(config);
  ExpectRefusal(StartAsIs(), "Door file not found. Check your vorlan.CFG file");
}

struct BadLine {
  int line;
  const char* text;
};

void PrintTo(const BadLine& bad, std::ostream* out) {
  *out << "line " << bad.line << " \"" << bad.text << "\"";
}

class ConfigurationLine : public DoorTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ConfigurationLine, IsRefusedWithItsNumber) {
  config.Line(GetParam().line) = GetParam().text;
  ExpectRefusal(Start(), "Check line " + std::to_string(GetParam().line) +
                             " of vorlan.CFG file. Incorrect format!");
}

// Line 2 must hold a number; lines 3 to 7 may be empty but, if not, must be a number with
// nothing after it.
INSTANTIATE_TEST_SUITE_P(Faulty, ConfigurationLine,
                         ::testing::Values(BadLine{2, ""}, BadLine{2, "five"}, BadLine{3, "7 "},
                                           BadLine{4, "x"}, BadLine{5, "7 "}, BadLine{6, "1O"},
                                           BadLine{7, "x"}, BadLine{7, "3 "}));

struct DropName {
  const char* config_line;
  const char* file_name;
};

void PrintTo(const DropName& n, std::ostream* out) {
  *out << "line 1 \"" << n.config_line << "\", file " << n.file_name;
}

class DropFileName : public DoorTest, public ::testing::WithParamInterface<DropName> {};

TEST_P(DropFileName, IsFoundWhateverTheLetterCase) {
  config.Line(1) = GetParam().config_line;
  inst.WriteConfig(config);
  inst.WriteDropFile(drop, GetParam().file_name);
  DoorProcess& d = StartAsIs();
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Relative, DropFileName,
                         ::testing::Values(DropName{"DORINFO1.DEF", "DORINFO1.DEF"},
                                           DropName{"DORINFO1.DEF", "dorinfo1.def"},
                                           DropName{"dorinfo1.def", "DorInfo1.Def"}));

TEST_F(Configuration, HelpAndVersionNeedNoConfiguration) {
  DoorOptions help;
  help.args = {"--help"};
  DoorProcess& h = StartAsIs(help);
  EXPECT_TRUE(h.WaitForText("--drop-file PATH"));
  EXPECT_EQ(h.WaitForExit(), 0);
  EXPECT_EQ(h.Screen().find(".CFG File not found!"), std::string::npos);

  DoorOptions version;
  version.args = {"--version"};
  DoorProcess& v = StartAsIs(version);
  EXPECT_TRUE(v.WaitForText("vorlan " VORLAN_VERSION));
  EXPECT_EQ(v.WaitForExit(), 0);
}

TEST_F(Configuration, UnknownOptionShowsTheUsageAndExitsWithTwo) {
  DoorOptions options;
  options.args = {"SETUP", "--nodes", "3"};
  DoorProcess& d = StartAsIs(options);
  EXPECT_EQ(d.WaitForExit(), 2);
  // The reason is the last line, in sight whatever the usage's length.
  EXPECT_TRUE(d.Shows("vorlan: unknown option --nodes"));
  EXPECT_NE(d.RawOutput().find("usage: vorlan"), std::string::npos);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

// A board of today passes the node and the node's own DOOR32.SYS, whatever line 1 says.
TEST_F(Configuration, NodeAndDropFileOptionsServeTheCaller) {
  inst.WriteConfig(config);
  std::filesystem::create_directory(inst.Dir() / "node3");
  inst.WriteFile(
      "node3/DOOR32.SYS",
      "0\r\n0\r\n115200\r\nBBS\r\n1\r\nJane Doe\r\nHangwoman\r\n100\r\n40\r\n1\r\n3\r\n");
  DoorOptions options;
  options.args = {"--node", "3", "--drop-file", "node3/door32.sys"};
  DoorProcess& d = StartAsIs(options);
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  // The status line is drawn once the menu waits for its key.
  ASSERT_TRUE(d.WaitForText("HANGWOMAN"));
  EXPECT_EQ(d.Text(kStatusRow, 1, 9), "HANGWOMAN");
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

}  // namespace
}  // namespace vorlan::e2e
