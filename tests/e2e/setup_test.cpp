// The sysop's setup utility, run as `vorlan SETUP`: its menus in their colours and frames, a
// configuration file created by questions and then read by the door, a batch file, and the line
// editor's changes. The door goes on for the sysop at the keyboard once the utility is left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

// Each test starts the door with SETUP as its first argument and walks the menus by waiting for a
// prompt before each key. Answer carries one question, Value adds the confirmation, and
// LeaveToTheDoor quits the utility and then the door that follows it. Because the same process
// goes on as the door, a test must first supply a drop file and either write a configuration or
// have the utility create one. The files produced are compared byte for byte after the process has
// ended.
constexpr int kMagenta = 5;
constexpr int kLightRed = 9;
constexpr int kLightMagenta = 13;

// Further words follow SETUP in order: {"my.cfg"} gives the arguments SETUP my.cfg.
DoorOptions SetupWord(std::vector<std::string> more = {}) {
  DoorOptions options = FastClock();  // the utility's five-second pauses pass quickly
  options.args = {"SETUP"};
  options.args.insert(options.args.end(), more.begin(), more.end());
  return options;
}

// Types an answer once the question shows, and its Enter once the answer is echoed.
void Answer(DoorProcess& d, const std::string& question, const std::string& text) {
  // The helper returns void because gtest's ASSERT macros need that. A failure leaves this helper
  // alone, and the test that called it runs on.
  ASSERT_TRUE(d.WaitForText(question));
  d.Type(text);
  ASSERT_TRUE(d.WaitForText(text));
  d.Type("\r");
}

// A value question answered and confirmed.
void Value(DoorProcess& d, const std::string& question, const std::string& text) {
  Answer(d, question, text);
  // The confirmation repeats the text as typed, even where the file later holds capitals: My Board
  // is confirmed so but stored as MY BOARD.
  ASSERT_TRUE(d.WaitForText("You entered " + text + ", is this ok?"));
  d.Type("y");
}

// Leaves the utility from one of its second menus; the door then shows its title.
void LeaveToTheDoor(DoorProcess& d, const std::string& board) {
  ASSERT_TRUE(d.WaitForText("Which do you want to do?"));
  d.Type("Q");
  ASSERT_TRUE(d.WaitForText("Create/edit witch file?"));
  d.Type("Q");
  // The utility's menus also contain [Q]uit, so the board's name is awaited first to tell the
  // door's title from them.
  ASSERT_TRUE(d.WaitForText(board));
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

using SetupUtility = DoorTest;

// No configuration is written beforehand: my.cfg is named on the command line before it exists,
// and the title with the typed board name shows that the door read the new file.
TEST_F(SetupUtility, CreatesAConfigurationThatTheDoorThenReads) {
  std::filesystem::create_directory(inst.Dir() / "doors");
  inst.WriteDropFile(drop, "doors/DORINFO1.DEF");
  DoorProcess& d = StartAsIs(SetupWord({"my.cfg"}));

  ASSERT_TRUE(d.WaitForText("Create/edit witch file?"));
  ASSERT_TRUE(d.WaitForText("[Q]uit"));  // the menu's last entry
  EXPECT_EQ(d.Cell(8, 27).ch, "╔");
  EXPECT_EQ(d.Cell(17, 53).ch, "╝");
  EXPECT_EQ(d.Cell(8, 27).fg.index, kLightMagenta);
  // The text begins with its bracket at column 34, which puts the B whose colours are checked next
  // at column 35.
  EXPECT_EQ(d.Text(12, 34, 13), "[B]atch file ");
  EXPECT_EQ(d.Cell(12, 35).fg.index, kLightRed);  // the key letter, on the menu's magenta
  EXPECT_EQ(d.Cell(12, 35).bg.index, kMagenta);
  d.Type("C");
  ASSERT_TRUE(d.WaitForText("[E]dit an existing CFG file,"));
  ASSERT_TRUE(d.WaitForText("[Q]uit?"));
  EXPECT_EQ(d.Text(13, 26, 23), "[C]reate a new one, or ");
  d.Type("C");

  const std::string name_question =
      "Enter path\\filename.ext of CFG file to create(Name must have ext of .CFG)";
  Answer(d, name_question, "nowhere/x.cfg");  // no such directory
  // The question reads the same each time it is asked, so its presence cannot tell the new prompt
  // from the old. The refused name leaving row 11 can, and the next answer must not be typed
  // before that.
  ASSERT_TRUE(d.WaitUntil([&] { return d.Row(11).find("nowhere") == std::string::npos; }, 5s,
                          "the name asked again"));
  Answer(d, name_question, "my.txt");  // not a CFG name
  ASSERT_TRUE(d.WaitUntil([&] { return d.Row(11).find("my.txt") == std::string::npos; }, 5s,
                          "the name asked again"));
  Answer(d, name_question, "my.cfg");
  Answer(d, "Enter path only of door file to use", "nodir");
  ASSERT_TRUE(d.WaitUntil([&] { return d.Screen().find("nodir") == std::string::npos; }, 5s,
                          "the directory asked again"));
  Answer(d, "Enter path only of door file to use", "doors");
  ASSERT_TRUE(d.WaitForText("Are you a RyBBS SYSOP?"));
  d.Type("n");
  ASSERT_TRUE(d.WaitForText("VORLAN will search for DORINFO1.DEF"));
  d.Type(" ");

  // The number is checked after the confirmation: abc is offered for approval like a good answer,
  // and the y brings the same question back.
  Value(d, "Enter number of turns per game", "abc");  // not a number: asked again
  Value(d, "Enter number of turns per game", "5");
  Value(d, "Enter number of days to keep inactive games", "14");
  Value(d, "Enter number of days to keep inactive users", "21");
  Value(d, "Enter times a user can challenge computer", "9");
  Value(d, "Enter total games a player can be involved in", "40");
  Value(d, "Enter number of idle minutes allowed.", "30");
  Value(d, "Enter name of BBS", "My Board");

  LeaveToTheDoor(d, "MY BOARD");
  // The first line joins the directory answer and the drop file's name with a backslash, in
  // capitals; the other seven are the accepted answers in the order asked. The name my.cfg is
  // capitalised as well.
  EXPECT_EQ(ReadFile(inst.Dir() / "MY.CFG"),
            "DOORS\\DORINFO1.DEF\r\n5\r\n14\r\n21\r\n9\r\n40\r\n30\r\nMY BOARD\r\n");
}

TEST_F(SetupUtility, WritesABatchFileWithATypedLineAndTheComposedLine) {
  inst.WriteConfig(config);
  inst.WriteDropFile(drop);
  DoorProcess& d = StartAsIs(SetupWord());

  ASSERT_TRUE(d.WaitForText("Create/edit witch file?"));
  d.Type("B");
  ASSERT_TRUE(d.WaitForText("[E]dit an existing batch file,"));
  d.Type("C");
  ASSERT_TRUE(d.WaitForText("[C]reate VORLAN command line ,"));
  d.Type("C");
  ASSERT_TRUE(d.WaitForText("Do you run a RyBBS board?"));
  d.Type("y");
  ASSERT_TRUE(d.WaitForText("Do you run Multi-node board?"));
  d.Type("y");
  ASSERT_TRUE(d.WaitForText("Remember to add %NODE to menu command line"));
  ASSERT_TRUE(d.WaitForText("Do you use a FOSSIL driver?"));
  d.Type("y");
  ASSERT_TRUE(d.WaitForText("kept active on port on exit?"));
  d.Type("n");
  ASSERT_TRUE(d.WaitForText("change default CFG file name from VORLAN.CFG?"));
  d.Type("y");
  // Value does not fit here, because this confirmation shows the name in capitals and not as
  // typed.
  Answer(d, "Enter name of CFG file to use.(must end in .CFG)", "other.cfg");
  ASSERT_TRUE(d.WaitForText("You entered OTHER.CFG, is this ok?"));
  d.Type("y");
  // The multi-node answer shows up as %1NODE, the two FOSSIL answers, y and n, as FOSSILU, and the
  // new file name as the last word.
  ASSERT_TRUE(d.WaitForText("VORLAN %1NODE FOSSILU OTHER.CFG"));

  ASSERT_TRUE(d.WaitForText("[M]ake/create rest of batch file"));
  d.Type("M");
  Answer(d, "Enter path\\filename.ext of BAT file to create(Name must have ext of .BAT)",
         "door.bat");
  ASSERT_TRUE(d.WaitForText("[E]nter line # 1, [B]atch line, or [Q]uit"));
  d.Type("E");
  Answer(d, "Enter line #1", "@echo off");
  ASSERT_TRUE(d.WaitForText("[E]nter line # 2,"));
  d.Type("B");
  // The typed line took number 1 and the composed line number 2, so quitting at number 3 leaves a
  // file of two lines.
  ASSERT_TRUE(d.WaitForText("[E]nter line # 3,"));
  d.Type("Q");
  ASSERT_TRUE(d.WaitForText("[M]ake/create rest of batch file"));
  d.Type("Q");

  LeaveToTheDoor(d, config.Line(8));
  // A line typed here keeps its small letters, unlike one inserted with the line editor, which is
  // stored in capitals.
  EXPECT_EQ(ReadFile(inst.Dir() / "DOOR.BAT"), "@echo off\r\nVORLAN %1NODE FOSSILU OTHER.CFG\r\n");
}

// The three rounds work on one file, and each finds the result of the one before: one, two, three
// becomes one, three, then ECHO OFF, one, three, and stays so.
TEST_F(SetupUtility, LineEditorDeletesInsertsAndLeavesTheFileAloneOnLineZero) {
  inst.WriteConfig(config);
  inst.WriteDropFile(drop);
  inst.WriteFile("start.bat", "one\r\ntwo\r\nthree\r\n");
  const std::string question = "Enter name and path of batch file to edit([Q]uit): ";
  const std::string action_question = "Do you wish to [E]dit, [D]elte, or [I]nsert a line?";
  DoorProcess& d = StartAsIs(SetupWord());

  ASSERT_TRUE(d.WaitForText("Create/edit witch file?"));
  d.Type("B");
  ASSERT_TRUE(d.WaitForText("[E]dit an existing batch file,"));
  d.Type("E");
  Answer(d, question, "start.bat");
  ASSERT_TRUE(d.WaitForText("[2]two"));
  EXPECT_NE(d.Screen().find("╔"), std::string::npos) << "a short file is framed";
  ASSERT_TRUE(d.WaitForText(action_question));
  d.Type("D");
  Answer(d, "Enter line number to delete:(0=Quit)", "2");

  ASSERT_TRUE(d.WaitForText("Which do you want to do?"));
  d.Type("E");
  // Capitals must find the same start.bat, since the listing shows the deletion already made.
  Answer(d, question, "START.BAT");
  ASSERT_TRUE(d.WaitForText("[2]three"));
  // A key typed while the lines are listed goes to the pause prompt: wait for the question.
  ASSERT_TRUE(d.WaitForText(action_question));
  d.Type("I");
  Answer(d, "Enter line number to insert at:(0=Quit)", "1");
  Answer(d, "Enter line to insert before one", "echo off");
  ASSERT_TRUE(d.WaitForText("You entered echo off, is this OK?"));
  // This confirmation is given y and Enter, where the one in Value takes y alone.
  d.Type("y\r");

  ASSERT_TRUE(d.WaitForText("Which do you want to do?"));
  struct stat before {};
  // Taken once the menu is back, so that the insertion's own writing does not count as a change.
  ASSERT_EQ(::stat((inst.Dir() / "start.bat").c_str(), &before), 0);
  d.Type("E");
  Answer(d, question, "start.bat");
  ASSERT_TRUE(d.WaitForText("[1]ECHO OFF"));
  ASSERT_TRUE(d.WaitForText(action_question));
  d.Type("E");
  Answer(d, "Enter line number to edit:(0=Quit)", "0");

  LeaveToTheDoor(d, config.Line(8));
  EXPECT_EQ(ReadFile(inst.Dir() / "start.bat"), "ECHO OFF\r\none\r\nthree\r\n");
  struct stat after {};
  ASSERT_EQ(::stat((inst.Dir() / "start.bat").c_str(), &after), 0);
  // Equal contents would not reveal a rewrite with the same lines; a file replaced by a newly
  // created one shows a different inode.
  EXPECT_EQ(after.st_ino, before.st_ino) << "line 0 rewrote the file";
}

}  // namespace
}  // namespace vorlan::e2e
