// What the setup utility writes: configuration files, command lines, batch
// files and line changes, driven through the keys a sysop types.
#include <gtest/gtest.h>

#include <filesystem>

#include "setup/batch_creator.h"
#include "setup/config_creator.h"
#include "setup/line_editor.h"
#include "setup/setup_fixture.h"
#include "strings/letter_case.h"

namespace vorlan::setup {
namespace {

using testing::TempDir;

// The answers to lines 2 to 8, each typed and confirmed.
std::string Values(const char* name = "My Board") {
  // Seven answers in a single burst, each ended by Enter and followed by the Y that PromptConfirm
  // waits for. Only the last, the name, is free text; it comes out upper-cased in the file.
  return std::string("5\ry14\ry14\ry99\ry99\ry3\ry") + name + "\ry";
}

TEST(CreateConfig, RefusedAnswersAreAskedAgainAndTheFileHasEightLines) {
  TempDir dir;
  // Two of the typed paths need this directory: "doors/../my.cfg" passes through it, and "doors"
  // is the door directory finally accepted.
  std::filesystem::create_directory("doors");
  SetupScreen s({"nowhere/x.cfg\r",    // no such directory
                 "doors/my.txt\r",     // not a CFG name
                 "doors/../my.cfg\r",  // accepted
                 "nodir\r",            // no such door directory
                 "doors\r", "n", " ",
                 "abc\ry",  // not a number, though confirmed
                 "7\rn",    // not confirmed
                 Values()});
  CreateConfig(s.screen);
  EXPECT_EQ(dir.Read("MY.CFG"),
            "DOORS\\DORINFO1.DEF\r\n5\r\n14\r\n14\r\n99\r\n99\r\n3\r\nMY BOARD\r\n");
  EXPECT_EQ(std::filesystem::current_path().string(), dir.path()) << "left the directory";
  EXPECT_FALSE(dir.Exists("nowhere"));
  // A burst left over would mean that an answer meant to be refused was taken, moving the later
  // ones up by a question.
  EXPECT_TRUE(s.console.bursts.empty());
}

struct DoorPathCase {
  const char* typed;
  const char* rybbs;
  const char* line1;
};

class DoorPath : public ::testing::TestWithParam<DoorPathCase> {};

TEST_P(DoorPath, BecomesTheFirstLine) {
  TempDir dir;
  // Mixed case on disk against lower case in the typed paths: the directory has to be found
  // whatever its letter case, with either kind of slash.
  std::filesystem::create_directories("Doors/Node");
  SetupScreen s(
      {"vorlan.cfg\r", std::string(GetParam().typed) + "\r", GetParam().rybbs, " ", Values()});
  CreateConfig(s.screen);
  std::string written = dir.Read("VORLAN.CFG");
  EXPECT_EQ(written.substr(0, written.find('\r')), GetParam().line1);
}

// The RyBBS answer picks the file name, CURRUSER for y and DORINFO1.DEF for n. A path that already
// ends in a slash gets no second one; otherwise the joining slash is of the kind the path uses,
// and a backslash when it has none, as with "doors".
INSTANTIATE_TEST_SUITE_P(
    Cases, DoorPath,
    ::testing::Values(DoorPathCase{"doors", "y", "DOORS\\CURRUSER"},
                      DoorPathCase{"doors\\node", "n", "DOORS\\NODE\\DORINFO1.DEF"},
                      DoorPathCase{"doors\\", "n", "DOORS\\DORINFO1.DEF"},
                      DoorPathCase{"./doors/node", "y", "./DOORS/NODE/CURRUSER"},
                      DoorPathCase{"doors/", "n", "DOORS/DORINFO1.DEF"},
                      // Empty: the door's own directory.
                      DoorPathCase{"", "n", "DORINFO1.DEF"}));

TEST(CreateConfig, AFileDifferingOnlyInCaseIsReused) {
  TempDir dir;
  dir.Write("Sub/vorlan.cfg", "old\r\n");
  SetupScreen s({"SUB\\Vorlan.Cfg\r", "\r", "n", " ", Values("x")});
  CreateConfig(s.screen);
  // Fourteen characters are the 12 of DORINFO1.DEF and its CR LF, so the old content must be gone
  // from the start of the file.
  EXPECT_EQ(dir.Read("Sub/vorlan.cfg").substr(0, 14), "DORINFO1.DEF\r\n");
  // A single directory entry shows that the file was written under its existing name and that no
  // VORLAN.CFG was made beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Sub"),
                          std::filesystem::directory_iterator{}),
            1);
}

struct CommandCase {
  std::vector<std::string> keys;
  const char* command_line;
};

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, IsComposedFromTheAnswers) {
  SetupScreen s(GetParam().keys);
  // The string starts out filled, so a builder that appended to it instead of replacing it would
  // fail the comparison.
  std::string command_line = "left over";
  BuildCommandLine(s.screen, command_line);
  EXPECT_EQ(command_line, GetParam().command_line);
  EXPECT_TRUE(s.console.bursts.empty());
}

// The questions: RyBBS, multi-node, FOSSIL (then: kept active), another CFG name.
INSTANTIATE_TEST_SUITE_P(
    Answers, CommandLine,
    ::testing::Values(CommandCase{{"nnnn"}, "VORLAN"}, CommandCase{{"ynnn"}, "VORLAN"},
                      CommandCase{{"yyynn"}, "VORLAN %1NODE FOSSILU"},
                      CommandCase{{"nyyyn"}, "VORLAN NODE FOSSIL"},
                      CommandCase{{"nnny", "other.cfg\r", "Y"}, "VORLAN OTHER.CFG"},
                      CommandCase{{"nyny", "game2.txt\r", "y",  // must end in CFG
                                   "game2.cfg\r", "n",          // not confirmed
                                   "c:\\doors\\game2.cfg\r", "y"},
                                  "VORLAN NODE C:\\DOORS\\GAME2.CFG"}));

TEST(CommandLine, AMultiNodeRyBbsSysopIsRemindedOfTheNodeWord) {
  // The keys answer yes to RyBBS and to multi-node, then no to FOSSIL and to another CFG name.
  SetupScreen s({"yynn"});
  std::string command_line;
  BuildCommandLine(s.screen, command_line);
  // Visible leaves out the colour sequences, so the sentence is found even where a colour change
  // falls inside it.
  EXPECT_NE(Visible(s.console.output).find("Remember to add %NODE to menu command line"),
            std::string::npos);
}

TEST(BatchFile, HoldsTypedLinesAsTypedAndTheCommandLine) {
  TempDir dir;
  // The first name has no such directory and the second the wrong extension, so go.bat is the
  // first one taken. E then takes a typed line, B adds the command line and Q ends the file.
  SetupScreen s({"nowhere\\go.bat\r", "go.cmd\r", "go.bat\r", "E", "@echo off\r", "B", "Q"});
  WriteBatchFile(s.screen, "VORLAN %1NODE FOSSILU");
  // The typed line keeps its lower case, unlike the file name and the answers that PromptConfirm
  // reads.
  EXPECT_EQ(dir.Read("GO.BAT"), "@echo off\r\nVORLAN %1NODE FOSSILU\r\n");

  // Quitting before any line is added still leaves a file, an empty one: it is made without
  // waiting for a first line.
  SetupScreen empty({"empty.bat\r", "q"});
  WriteBatchFile(empty.screen, "VORLAN");
  EXPECT_TRUE(dir.Exists("EMPTY.BAT"));
  EXPECT_EQ(dir.Read("EMPTY.BAT"), "");
}

TEST(BatchMenu, MakesNoFileBeforeTheCommandLineAndShowsTheLineAfterEachChoice) {
  TempDir dir;
  // The first M comes before a command line exists and must not lead to a file. C with four times
  // n composes plain VORLAN, and the second M can then write it to run.bat.
  SetupScreen s({"M", "C", "nnnn", "M", "run.bat\r", "BQ", "Q"});
  MenuTable table;
  BatchMenu(s.screen, table);
  EXPECT_EQ(dir.Read("RUN.BAT"), "VORLAN\r\n");
  // Four delays for the four menu choices M, C, M and Q; the B and Q typed inside the batch file
  // add none.
  EXPECT_EQ(s.clock.delays, (std::vector<int>{5000, 5000, 5000, 5000}));
  // Equal first and last positions rule out a second prompt, and RUN.BAT having been written shows
  // that there was one.
  EXPECT_EQ(Visible(s.console.output).find("Enter path\\filename.ext of BAT"),
            Visible(s.console.output).rfind("Enter path\\filename.ext of BAT"))
      << "the first M asked for a file";
}

struct ChangeCase {
  LineChange change;
  std::size_t number;
  std::vector<std::string> result;
};

class LineChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LineChanges, TouchOnlyTheChosenLine) {
  const std::vector<std::string> lines = {"one", "two", "three"};
  // "NEW" is handed over for Delete as well, where it must not turn up in the result.
  EXPECT_EQ(ChangeLine(lines, GetParam().change, GetParam().number, "NEW"), GetParam().result);
}

// Line numbers count from 1, and Insert puts the new line before the chosen one: number 3 places
// NEW ahead of "three". Number 0 chooses no line and gives the list back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineChanges,
    ::testing::Values(ChangeCase{LineChange::Delete, 2, {"one", "three"}},
                      ChangeCase{LineChange::Insert, 1, {"NEW", "one", "two", "three"}},
                      ChangeCase{LineChange::Insert, 3, {"one", "two", "NEW", "three"}},
                      ChangeCase{LineChange::Edit, 2, {"one", "NEW", "three"}},
                      ChangeCase{LineChange::Edit, 0, {"one", "two", "three"}}));

TEST(LineEditor, EditsOneLineAndKeepsEveryOtherWhole) {
  TempDir dir;
  // Far longer than a screen row of 80, so a line cut to the screen's width on reading or writing
  // would show up in the second half of this test.
  const std::string long_line(300, 'L');
  dir.Write("start.bat", "cd \\door\n" + long_line + "\nvorlan\n");
  SetupScreen s({"nothing.bat\r",                          // no such file: asked again
                 "START.BAT\r", "e", "x\r", "4\r", "2\r",  // numbers out of range
                 "echo off\r", "maybe\r", "n\r",           // not confirmed
                 "echo off\r", "Yes\r"});
  EditTextFile(s.screen, true);
  // Only the replacement is upper-cased; "vorlan" keeps its case. The file was written with bare
  // line feeds and comes back with CR LF on each line, the untouched ones included.
  EXPECT_EQ(dir.Read("start.bat"), "cd \\door\r\nECHO OFF\r\nvorlan\r\n");

  dir.Write("start.bat", "one\r\n" + long_line + "\r\nthree\r\n");
  SetupScreen del({"start.bat\r", "D", "1\r"});
  EditTextFile(del.screen, true);
  EXPECT_EQ(dir.Read("start.bat"), long_line + "\r\nthree\r\n");
}

TEST(LineEditor, LineNumberZeroLeavesTheFileUntouched) {
  TempDir dir;
  dir.Write("x.cfg", "a\nb\n");
  // A second name for the file: a rewrite would leave it on the old file.
  std::filesystem::create_hard_link("x.cfg", "x.lnk");
  SetupScreen s({"x.cfg\r", "i", "0\r"});
  EditTextFile(s.screen, false);
  // The bare line feeds matter too: a rewrite would have turned them into CR LF, even with the
  // same lines.
  EXPECT_EQ(dir.Read("x.cfg"), "a\nb\n");
  EXPECT_EQ(std::filesystem::hard_link_count("x.cfg"), 2u);
}

TEST(LineEditor, QuitsOnQUnlessAFileHasThatName) {
  TempDir dir;
  dir.Write("quest.cfg", "a\r\n");
  // No file is called "quit", so its first letter decides and the editor leaves.
  SetupScreen quit({"quit\r"});
  EditTextFile(quit.screen, false);
  EXPECT_TRUE(quit.console.bursts.empty());

  // This name also starts with Q, but it matches quest.cfg apart from case, so the file is opened
  // and gets a new first line.
  SetupScreen edit({"Quest.cfg\r", "i", "1\r", "first\r", "y\r"});
  EditTextFile(edit.screen, false);
  EXPECT_EQ(dir.Read("quest.cfg"), "FIRST\r\na\r\n");
}

TEST(LineEditor, ShowsMarkupInsideLinesAndFramesShortFiles) {
  TempDir dir;
  dir.Write("m.cfg", "@licfcyan\r\nplain@\r\n");
  SetupScreen s({"m.cfg\r", "e", "0\r"});
  EditTextFile(s.screen, false);
  std::string shown = Visible(s.console.output);
  EXPECT_NE(shown.find("[1]cyan"), std::string::npos);
  EXPECT_NE(shown.find("[2]plain@"), std::string::npos);
  // The markup was carried out rather than printed: LIC is 11, shown as bold (1) bright cyan (96)
  // on black (40).
  EXPECT_NE(s.console.output.find("\x1b[0;1;96;40mcyan"), std::string::npos);
  EXPECT_NE(shown.find('\xC9'), std::string::npos) << "no frame";
}

TEST(LineEditor, LongFilesScrollAndPauseAfterEachPage) {
  TempDir dir;
  std::string text;
  // Thirty lines are more than the 23 shown before the pause, so the listing has to stop once and
  // then go on.
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  dir.Write("long.bat", text);
  // The pause after line 23 takes the C; the rest comes after the listing.
  SetupScreen s({"long.bat\r", "c", "d30\r"});
  EditTextFile(s.screen, true);
  std::string shown = Visible(s.console.output);
  std::size_t pause = shown.find("Press (P)ause");
  ASSERT_NE(pause, std::string::npos);
  EXPECT_LT(shown.find("[23]line 23"), pause);
  EXPECT_GT(shown.find("[24]line 24"), pause);
  EXPECT_EQ(shown.find('\xC9'), std::string::npos) << "framed";
  EXPECT_EQ(dir.Read("long.bat").find("line 30"), std::string::npos);

  // S at the pause ends the listing early.
  SetupScreen stop({"long.bat\r", "s", "d0\r"});
  // The file is down to 29 lines after the deletion above, still enough to reach the pause. d0
  // then ends the editing without a change.
  EditTextFile(stop.screen, true);
  EXPECT_EQ(Visible(stop.console.output).find("[24]"), std::string::npos);
}

}  // namespace
}  // namespace vorlan::setup
