// The main menu's P: a word against the computer played on the sysop's screen, with the
// installation's gallows pictures, the top-ten bulletin afterwards, the daily limit, and the
// penalty for leaving the letter prompt idle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>

#include "door_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {
namespace {

using vorlan::testing::Visible;

// Colour numbers as the terminal screen reports them for a cell's foreground.
constexpr int kGreen = 2;
constexpr int kCyan = 6;
constexpr std::size_t kUserRecordSize = 358;
// The points are the record's last two bytes: 356 + 2 = 358.
constexpr std::size_t kTotalPointsOffset = 356;

// Each test sets up files and config first and then calls Start, plays by typing keys and waiting
// for text, and after the exit reads the points back from the user file.
class ComputerGame : public DoorTest {
 protected:
  ComputerGame() { InstallGallows(inst); }

  // The caller's points as the user file holds them (the only caller's record).
  int TotalPointsInUserFile() {
    const std::string users = ReadFile(inst.Dir() / "vorluser.dat");
    // Anything but exactly one record gives a value no test expects, so the comparison fails
    // instead of reading past the end or another caller's points.
    if (users.size() != kUserRecordSize) return -1000;
    // A signed 16-bit number, low byte first: 1E 00 is 30. The bytes go through uint8_t because a
    // negative char would spread its sign over the high byte.
    return static_cast<int16_t>(static_cast<uint8_t>(users[kTotalPointsOffset]) |
                                (static_cast<uint8_t>(users[kTotalPointsOffset + 1]) << 8));
  }

  // P at the menu, then the word guessed without a miss and both pauses answered.
  void PlayZebra(DoorProcess& d) {
    d.Type("P");
    ASSERT_TRUE(d.WaitForText("Available letters are - "));
    // Five letters for the word, then a c for the pause after the points and one for the pause
    // after the definition. A word without a miss brings 10 points.
    d.Type("ZEBRAcc");
    ASSERT_TRUE(d.WaitForText("[Q]uit"));
  }
};

// Plays one word with a single miss (Q) and a repeated letter (E), checking places and colours by
// row, column and length. Each check waits for the text that ends a drawing step, since reading
// the screen sooner could catch it half drawn.
TEST_F(ComputerGame, WordGuessedWithAMissAndARepeatShowsEverythingInItsPlace) {
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  d.Type("P");
  ASSERT_TRUE(d.WaitForText("Available letters are - ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  EXPECT_EQ(d.Text(10, 40, 5), "_____");
  EXPECT_EQ(d.Text(11, 41, 22), " What is your #1 guess");
  EXPECT_EQ(d.Text(1, 4, 3), "\u2584\u2584\u2584") << "the gallows' beam";
  EXPECT_EQ(d.Text(5, 18, 2), "  ") << "no head before the first miss";

  // Q is not in ZEBRA: the first miss draws the head and takes Q off the list.
  d.Type("Q");
  ASSERT_TRUE(d.WaitForText("Available letters are - ABCDEFGHIJKLMNOPRSTUVWXYZ"));
  EXPECT_EQ(d.Text(5, 18, 5), "\u2584\u2588\u2588\u2588\u2584") << "the head";
  EXPECT_EQ(d.Text(7, 18, 5), "\u2580\u2588\u2580\u2588\u2580");
  EXPECT_EQ(d.Text(9, 20, 1), " ") << "no neck yet";

  d.Type("ZE");
  ASSERT_TRUE(d.WaitForText("ZE___"));
  // The guesses so far are Q, Z and E; this second E is the fourth, so the next prompt asks for
  // #5.
  d.Type("E");
  ASSERT_TRUE(d.WaitForText("Letter E already used. Please enter another letter"));
  EXPECT_EQ(d.Text(9, 30, 8), "Letter E");
  EXPECT_TRUE(d.WaitForText("Press (P)ause, (C)ontinue or (S)top?-"));
  EXPECT_EQ(d.Text(11, 30, 5), "Press");
  d.Type("c");
  ASSERT_TRUE(d.WaitForText("#5 guess?-")) << "the repeat still counts as a guess";
  EXPECT_EQ(d.Text(9, 30, 8), "        ") << "the message is cleared";

  d.Type("BRA");
  // Ten less one for the missed Q: the repeated E costs a guess number but no points.
  ASSERT_TRUE(d.WaitForText("Congratulations! You just gained 9 Points"));
  EXPECT_EQ(d.Text(12, 37, 41), "Congratulations! You just gained 9 Points");
  EXPECT_EQ(d.Text(10, 40, 5), "ZEBRA");
  // Six different letters were tried, Q, Z, E, B, R and A, which leaves 20.
  EXPECT_EQ(d.Text(8, 30, 44), "Available letters are - CDFGHIJKLMNOPSTUVWXY");
  // The text starts in column 37 and the 9 is its 34th character, so it stands in column 70.
  EXPECT_EQ(d.Cell(12, 70).fg.index, kGreen) << "the points";
  EXPECT_EQ(d.Text(5, 18, 5), "\u2584\u2588\u2588\u2588\u2584") << "the head stays";
  ASSERT_TRUE(d.WaitForText("Press (P)ause, (C)ontinue or (S)top?-"));
  EXPECT_EQ(d.Text(13, 41, 5), "Press");

  d.Type("c");
  ASSERT_TRUE(d.WaitForText("The definition of ZEBRA is"));
  ASSERT_TRUE(d.WaitForText("Press (P)ause, (C)ontinue or (S)top?-"));
  EXPECT_EQ(d.Text(10, 37, 38), "The definition of ZEBRA is \"A striped ");
  EXPECT_EQ(d.Text(11, 41, 7), "horse.\"");
  EXPECT_EQ(d.Cell(10, 37).fg.index, kCyan);
  // Counted from column 37: "The definition of " fills 18 columns, so ZEBRA starts at 55, "is" at
  // 61, the quote is at 64 and the definition begins at 65.
  EXPECT_EQ(d.Cell(10, 55).fg.index, kGreen) << "the word";
  EXPECT_EQ(d.Cell(10, 61).fg.index, kCyan);
  EXPECT_EQ(d.Cell(10, 65).fg.index, kGreen) << "the definition";
  // The second line starts in column 41, and horse. takes six columns, so the quote falls on 47.
  EXPECT_EQ(d.Cell(11, 47).fg.index, kCyan) << "the closing quote";
  EXPECT_EQ(d.Text(12, 41, 5), "Press");

  d.Type("c");
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);

  std::istringstream bulletin(ReadFile(inst.Dir() / "TOPTEN.BUL"));
  std::string line;
  std::string caller;
  while (std::getline(bulletin, line)) {
    if (line.find("JANE DOE") != std::string::npos) caller = Visible(line);
  }
  EXPECT_NE(caller.find("JANE DOE"), std::string::npos) << "the caller is not listed";
  // The points stand alone between two CP437 column bars, so a 9 elsewhere in the line or a 19
  // would not match.
  EXPECT_NE(caller.find("\xB3 9      \xB3"), std::string::npos) << caller;
  EXPECT_EQ(TotalPointsInUserFile(), 9);
}

TEST_F(ComputerGame, FourthGameOfTheDayIsRefused) {
  // The limit has to be in the config before Start.
  config.Line(5) = "3";
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  for (int game = 1; game <= 3; ++game) {
    SCOPED_TRACE(game);
    PlayZebra(d);
  }
  d.Type("P");
  ASSERT_TRUE(d.WaitForText(" Sorry, only allowed 3 computer challenges per day."));
  EXPECT_TRUE(d.WaitForText("Press (P)ause, (C)ontinue or (S)top?-"));
  // The three games played put these words in the raw output too, so only the present screen can
  // show that no fourth one began.
  EXPECT_EQ(d.Screen().find("Available letters"), std::string::npos) << "a game was started";
  d.Type("c");
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
  // Three games at 10 points; the refused one adds nothing.
  EXPECT_EQ(TotalPointsInUserFile(), 30);
}

TEST_F(ComputerGame, BulletinsThatCannotBeWrittenCostTheCallerNothing) {
  // A directory under the bulletin's name makes the write fail for root as well, which a read-only
  // file would not.
  std::filesystem::create_directory(inst.Dir() / "TOPTEN.BUL");
  std::filesystem::create_directory(inst.Dir() / "vorlan.sco");
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  PlayZebra(d);
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_EQ(TotalPointsInUserFile(), 10);
  // The raw output is searched because later drawing may have wiped the message from the screen.
  EXPECT_NE(d.RawOutput().find("Could not write TOPTEN.BUL: Is a directory\r\n"),
            std::string::npos);
  EXPECT_NE(d.RawOutput().find("Could not write vorlan.sco: Is a directory\r\n"),
            std::string::npos);
}

TEST_F(ComputerGame, ADictionaryTheDoorMayNotWriteIsPlayedFrom) {
  std::filesystem::permissions(inst.Dir() / "vorlan.wrd", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
  DoorOptions options = StillClock();
  if (::geteuid() == 0) {
    // Root may write any file: the door runs as nobody, on the real clock (libfaketime's
    // shared memory is root's), in a directory anyone may write.
    options = DoorOptions{};
    // The unprivileged user must be able to create and replace the door's files in this directory.
    std::filesystem::permissions(inst.Dir(), std::filesystem::perms::all);
    options.binary = "/usr/bin/setpriv";
    // setpriv drops to the given user and group and then runs the door, its last argument. It
    // refuses a new group unless told what to do with the supplementary ones, hence
    // --clear-groups.
    options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", VORLAN_E2E_DOOR};
  }
  DoorProcess& d = Start(options);
  ASSERT_TRUE(d.WaitForText("[Q]uit")) << d.RawOutput();
  PlayZebra(d);
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_EQ(TotalPointsInUserFile(), 10);
}

// The first word earns 10 points, the idle second one costs 8, and 2 are left. The fast clock lets
// the idle time run out within the test's wait.
TEST_F(ComputerGame, IdleAtTheLetterPromptCostsThePenaltyAndEndsTheCall) {
  config.Line(7) = "3";
  DoorProcess& d = Start(FastClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  PlayZebra(d);  // 10 points to lose some of

  d.Type("P");
  ASSERT_TRUE(d.WaitForText("Available letters are - "));
  d.Type("ABCD");  // four letters tried: 8 points
  // All four letters must be gone from the list before the idling starts, or the penalty would be
  // counted on fewer.
  ASSERT_TRUE(d.WaitForText("Available letters are - EFGHIJKLMNOPQRSTUVWXYZ"));
  EXPECT_EQ(d.WaitForExit(10s), 0);
  // A call ended by the idle limit must give the terminal back as it found it, like one ended by a
  // key.
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
  EXPECT_EQ(TotalPointsInUserFile(), 2);
}

// The gallows are CP437 art: whatever the locale says, short of a sysop who asks for raw
// CP437 bytes, the local screen gets them as UTF-8, which today's terminals show.
TEST_F(ComputerGame, GallowsDrawRightInAnyLocale) {
  struct Case {
    const char* variable;
    const char* value;
    bool utf8;
  } cases[] = {
      {"LANG", "", true},
      {"LANG", "C", true},
      {"LANG", "xx_XX.UTF-8", true},  // named, but installed nowhere
      {"VORLAN_LOCAL_CHARSET", "cp437", false},
  };
  // Every case starts the door anew in the same installation; only the one environment variable
  // differs.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    DoorOptions options = StillClock();
    options.env.emplace_back(c.variable, c.value);
    DoorProcess& d = Start(options);
    ASSERT_TRUE(d.WaitForText("[Q]uit"));
    d.Type("P");
    ASSERT_TRUE(d.WaitForText("Available letters are - "));
    // DC is the lower half block in CP437. In UTF-8 the same block is E2 96 84, so three DC bytes
    // in a row appear only when the raw bytes are sent.
    const bool raw_beam = d.RawOutput().find("\xDC\xDC\xDC") != std::string::npos;
    EXPECT_EQ(raw_beam, !c.utf8);
    if (c.utf8) {
      EXPECT_EQ(d.Text(1, 4, 3), "\u2584\u2584\u2584") << "the gallows' beam";
    }
    // The F1 key as a terminal sends it; it ends the call straight from the letter prompt.
    d.Type("\x1bOP");
    EXPECT_EQ(d.WaitForExit(), 0);
  }
}

}  // namespace
}  // namespace vorlan::e2e
