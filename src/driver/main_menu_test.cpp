// The main menu: which variant a caller's situation gets, its wrapping and colours.
#include "driver/main_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/game_record.h"
#include "support/fakes.h"
#include "support/record_bytes.h"

namespace vorlan::driver {
namespace {

using testing::Bytes;
using testing::TempDir;
using testing::TestDoor;

const std::string kNote = "It is not your turn yet in game(s) you're involved in";

// The menus' lines as the caller reads them, wrapped at 78 columns.
const std::vector<std::string> kChallengeMenu = {
    "Would you like to [C]hallenge a user, [S]tart a new game, [P]lay against the ",
    "computer, [E]xamine scores, get [H]elp, or [Q]uit"};
const std::vector<std::string> kNewGameMenu = {
    "Would you like to [S]tart a new game, [P]lay against computer, [E]xamine ",
    "scores, get [H]elp, or [Q]uit"};
// The second line stops at 71 characters: "[H]elp," would end at exactly 78, but the space after
// it would make 79, so the text takes a third line.
const std::vector<std::string> kFullMenu = {
    "Would you like to P[L]ay game(s) you're involved in, [C]hallenge a user, ",
    "[S]tart a new game, [P]lay against the computer, [E]xamine scores, get ", "[H]elp, or [Q]uit"};
const std::vector<std::string> kPlayMenu = {
    "Would you like to P[L]ay game(s) you're involved in, [S]tart a new game, ",
    "[P]lay against the computer, [E]xamine scores, get [H]elp, or [Q]uit"};
const std::vector<std::string> kWaitingMenu = {
    "Would you like to [S]tart a new game, [P]lay against the computer, [E]xamine ",
    "scores, [H]elp, or [Q]uit"};

// An empty PlayerTwo makes the game open. for_two and for_one are the words waiting for each
// player; a non-empty one gives that player the turn.
data::GameRecord Game(const std::string& one, const std::string& two, const std::string& for_two,
                      const std::string& for_one = "") {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.WordForTwo.Word = for_two;
  g.WordForOne.Word = for_one;
  return g;
}

// Games seen from ANN LEE's side.
const data::GameRecord kBobsOpenGame = Game("BOB", "", "WORD");
// Ann's own open game must not count as one she can challenge, and its word waits for a second
// player, so it is not her turn either.
const data::GameRecord kAnnsOpenGame = Game("ANN LEE", "", "WORD");
// Whose turn it is: the player for whom a word waits.
const data::GameRecord kAnnsTurnAsPlayerTwo = Game("BOB", "ANN LEE", "WORD");
const data::GameRecord kAnnsTurnAsPlayerOne = Game("ANN LEE", "BOB", "", "WORD");
const data::GameRecord kBobsTurnAsPlayerOne = Game("BOB", "ANN LEE", "", "WORD");
const data::GameRecord kBobsTurnAsPlayerTwo = Game("ANN LEE", "BOB", "WORD");

// The output without its colour sequences.
std::string Plain(const std::string& out) {
  std::string s;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b') {
      // Skips to the letter that ends the sequence: in ESC [1m the bracket and the digit are
      // passed over and i stops on the m, which the outer ++i then steps past. A sequence cut off
      // by the end of the text is dropped.
      while (i < out.size() && !(out[i] >= 'A' && out[i] <= 'Z') &&
             !(out[i] >= 'a' && out[i] <= 'z'))
        ++i;
      continue;
    }
    s += out[i];
  }
  return s;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i)
    s += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
  return s;
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    // CountGames gets the door's caller name while WriteYourGames gets the user record, so both
    // must name the same person.
    cs.Door.Info.CallerName = "ANN LEE";
    cs.CurrentUser.UserName = "ANN LEE";
  }
  // ANN LEE is in the games at these record numbers.
  void InGames(const std::vector<int32_t>& numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) cs.CurrentUser.GameSlots[i] = numbers[i];
    cs.CurrentUser.GameCount = static_cast<int16_t>(numbers.size());
  }
  TempDir dir;
  TestDoor t;
  // cs is built from parts of t, and members are built in the order they are declared, so t has to
  // stay above it.
  call::CallState cs{t.console, t.port, t.clock};
};

struct Situation {
  const char* name;
  std::vector<data::GameRecord> games;  // the game file
  std::vector<int32_t> slots;           // ANN LEE's games
  int16_t game_count;                   // her GameCount when it is not the number of slots
  const char* letters;
  bool note;
  const std::vector<std::string>* menu;
};
void PrintTo(const Situation& s, std::ostream* os) {
  *os << s.name;
}

// The mark must differ from every count under test; 0 and -1 are both real cases below.
constexpr int16_t kSlots = 1000;  // GameCount as the slots say

class MenuSituation : public MenuTest, public ::testing::WithParamInterface<Situation> {};

TEST_P(MenuSituation, GetsItsVariantLettersAndNoteLine) {
  const Situation& s = GetParam();
  if (!s.games.empty()) dir.Write("vorlstat.dat", Bytes(s.games));
  InGames(s.slots);
  // InGames sets GameCount too, so the override has to come after it.
  if (s.game_count != kSlots) cs.CurrentUser.GameCount = s.game_count;

  ShowMainMenu(cs);
  EXPECT_EQ(cs.MenuLetters, s.letters);
  EXPECT_EQ(Plain(t.console.output), (s.note ? kNote + "\r\n" : "") + Joined(*s.menu));
  // The count is one above the number of games: two games give 3, and no game file gives 1.
  EXPECT_EQ(cs.GameTableCount, static_cast<uint16_t>(s.games.size() + 1));
}

// CSPEQH and SPECQH share the same menu text, so only the letters and the note line tell those two
// variants apart. A word waiting in a game outside the slots gives no turn. A GameCount of 0 gives
// the new caller's menu although a word waits in slot game 0. With -1 the word waiting for Ann in
// game 1 gives no turn, and Bob's open game is not offered.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuSituation,
    ::testing::Values(
        Situation{"new caller, no game file", {}, {}, kSlots, "SPEQH", false, &kNewGameMenu},
        Situation{"new caller, an open game",
                  {kBobsOpenGame},
                  {},
                  kSlots,
                  "CSPEQH",
                  false,
                  &kChallengeMenu},
        Situation{
            "only an own game is open", {kAnnsOpenGame}, {0}, kSlots, "SPEQH", true, &kWaitingMenu},
        Situation{"caller to play and an open game",
                  {kBobsOpenGame, kAnnsTurnAsPlayerTwo},
                  {1},
                  kSlots,
                  "LSPECQH",
                  false,
                  &kFullMenu},
        Situation{"an open game, caller to play nowhere",
                  {kBobsTurnAsPlayerTwo, kBobsOpenGame},
                  {0},
                  kSlots,
                  "SPECQH",
                  true,
                  &kChallengeMenu},
        Situation{"caller to play, no open game",
                  {kBobsTurnAsPlayerTwo, kAnnsTurnAsPlayerOne},
                  {0, 1},
                  kSlots,
                  "LSPEQH",
                  false,
                  &kPlayMenu},
        Situation{"caller to play nowhere",
                  {kBobsTurnAsPlayerOne, kBobsTurnAsPlayerTwo},
                  {1},
                  kSlots,
                  "SPEQH",
                  true,
                  &kWaitingMenu},
        Situation{"caller to play only in a game missing from the slots",
                  {kBobsTurnAsPlayerTwo, kAnnsTurnAsPlayerTwo},
                  {0},
                  kSlots,
                  "SPEQH",
                  true,
                  &kWaitingMenu},
        Situation{"no games counted, though a turn waits",
                  {kAnnsTurnAsPlayerTwo},
                  {0},
                  0,
                  "SPEQH",
                  false,
                  &kNewGameMenu},
        Situation{"a negative game count",
                  {kBobsOpenGame, kAnnsTurnAsPlayerTwo},
                  {1},
                  -1,
                  "SPEQH",
                  true,
                  &kWaitingMenu}));

// "[X]" with its colours: green brackets, a red letter, cyan after.
std::string Key(char letter) {
  // Starting from a std::string matters: a bare literal plus a char would be pointer arithmetic.
  return std::string("\x1b[32m[\x1b[31m") + letter + "\x1b[32m]\x1b[36m";
}

TEST_F(MenuTest, LinesAreColouredAndOnlyTheLastHasNoLineEnd) {
  dir.Write("vorlstat.dat", Bytes({kBobsOpenGame, kAnnsTurnAsPlayerTwo}));
  InGames({1});
  ShowMainMenu(cs);
  // Bold cyan is sent once at the start and reset once at the end; the lines between go on in the
  // cyan that each key restores.
  EXPECT_EQ(t.console.output,
            "\x1b[1m\x1b[36mWould you like to P" + Key('L') + "ay game(s) you're involved in, " +
                Key('C') + "hallenge a user, \r\n" + Key('S') + "tart a new game, " + Key('P') +
                "lay against the computer, " + Key('E') + "xamine scores, get \r\n" + Key('H') +
                "elp, or " + Key('Q') + "uit\x1b[0m");
}

TEST_F(MenuTest, TheNoteLineIsYellowAndComesFirst) {
  dir.Write("vorlstat.dat", Bytes({kBobsTurnAsPlayerTwo}));
  InGames({0});
  ShowMainMenu(cs);
  // rfind with position 0 can match only at the start, so a result of 0 means the output begins
  // with this text.
  EXPECT_EQ(t.console.output.rfind("\x1b[1m\x1b[33m" + kNote + "\r\n\x1b[1m\x1b[36mWould", 0), 0u);
}

TEST_F(MenuTest, TheCallersGamesFileIsEmptiedOnlyOnceItHasBeenWritten) {
  dir.Write("ANNLEE.SCO", "a game\r\n");
  ShowMainMenu(cs);
  EXPECT_EQ(dir.Read("ANNLEE.SCO"), "a game\r\n");  // the first menu of the call

  // Set by hand, as if an earlier menu of this call had written the list. Ann has no games here,
  // so the file stays empty afterwards.
  cs.YourGamesFileName = "ANNLEE.SCO";
  ShowMainMenu(cs);
  EXPECT_TRUE(dir.Exists("ANNLEE.SCO"));
  EXPECT_EQ(dir.Read("ANNLEE.SCO"), "");
}

TEST_F(MenuTest, EachMenuReloadsTheGameFile) {
  ShowMainMenu(cs);
  EXPECT_EQ(cs.MenuLetters, "SPEQH");
  // The same cs is used again, so letters left over from the first menu would show up below as
  // SPEQH.
  dir.Write("vorlstat.dat", Bytes({kBobsOpenGame}));  // another node started a game
  ShowMainMenu(cs);
  EXPECT_EQ(cs.MenuLetters, "CSPEQH");
  EXPECT_EQ(cs.GameTable[0], kBobsOpenGame);
}

}  // namespace
}  // namespace vorlan::driver
