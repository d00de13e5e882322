/*
 * Fixes, byte by byte, what the two game tables look like and how a caller's game list is mended
 * before his table is written. A test first puts game and user records into the fixture's
 * directory, then calls the function under test with the shared `cs`, then reads the files back.
 * Who is passed matters: a user built on the spot is listed by the slots given, while
 * `cs.CurrentUser` takes the path that reads the user file again and may rewrite it. The expected
 * head and foot are composed once from the column widths and used by both tables.
 */
#include "bulletins/your_games.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/program_end.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

// Gives three lines: title, column names and top border, so the first game's row is at index 3
// when a table is split into lines. The border is 79 wide: twice 19 + 6 + 11 is 72, plus 7 corners
// and joints.
std::string Head(const std::string& title) {
  return "\x1b[1m\x1b[31m                           VORLAN\x1b[34m" + title + "\r\n" +
         "\x1b[32m  player one        score  last played   player2           score  last "
         "played\r\n" +
         "\x1b[36m\xD5" + Bars(19) + "\xD1" + Bars(6) + "\xD1" + Bars(11) + "\xD1" + Bars(19) +
         "\xD1" + Bars(6) + "\xD1" + Bars(11) + "\xB8\r\n";
}
const std::string kScoreBoardHead = Head(" Score Board                           ");
const std::string kYourGamesHead = Head(" your games                           ");
const std::string kFoot = "\xD4" + Bars(19) + "\xCF" + Bars(6) + "\xCF" + Bars(11) + "\xCF" +
                          Bars(19) + "\xCF" + Bars(6) + "\xCF" + Bars(11) + "\xBE\x1b[0m\r\n";

// An empty `word_for_two` means that player one has still to enter it, and an empty `word_for_one`
// the same for player two. Without a second player his date stays empty too, as in an open game.
data::GameRecord Game(const std::string& one, const std::string& two,
                      const std::string& word_for_two, const std::string& word_for_one) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneDate = "03/05/93";
  if (!two.empty()) g.PlayerTwoDate = "03/06/93";
  g.WordForTwo.Word = word_for_two;
  g.WordForOne.Word = word_for_one;
  return g;
}

// ---- file names ----

TEST(YourGamesFileNameTest, KeepsLettersAndDigitsInEightCharacters) {
  // Both sides of the limit are here: exactly eight characters keep the whole name and get ".SCO",
  // nine or more get ".sco". "JOHN SMITH" leaves nine, so JOHNSM is followed by IT and the H is
  // dropped. A name that would give vorlan.sco in either case has its first letter replaced, as
  // file systems that ignore case would take the two for one file.
  const std::pair<std::string, std::string> cases[] = {
      {"ABCDEFGH", "ABCDEFGH.SCO"},
      {"ABCD  EF GH", "ABCDEFGH.SCO"},  // every space goes
      {"ABCDEFGHIJ", "ABCDEFHI.sco"},   // first six, then the two before the last
      {"JOHN SMITH", "JOHNSMIT.sco"},
      {"Jo.R: x\\9", "JoRx9.SCO"},  // dots, colons, backslashes go; case stays
      {"\x82T\xE9", "T.SCO"},       // CP437 letters are not ASCII letters
      {"... !!", ".SCO"},
      {"", ".SCO"},
      {"VOR LAN", "_ORLAN.SCO"},  // never the scoreboard vorlan.sco
      {"vorlan", "_orlan.SCO"},
  };
  for (const auto& [name, file] : cases)
    EXPECT_EQ(bulletins::YourGamesFileName(name), file) << name;
}

// ---- the caller's own games ----

class YourGamesTest : public ResultsTest {};

// `what` also becomes the end of the test's name, so it must be unique and hold no spaces or
// punctuation.
struct TurnCase {
  const char* what;
  data::GameRecord game;
  bool turn;
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.what;
}

class TurnAnswer : public YourGamesTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnAnswer, IsTrueOnlyWhenTheUserMustPlay) {
  // Games are numbered from 0, so slot value 1 is the case's game. Game 0 has both words empty but
  // names other people, and must not affect the answer.
  WriteGames({Game("OTHER", "SOMEONE", "", ""), GetParam().game});
  EXPECT_EQ(bulletins::WriteYourGames(cs, User("ME", 0, 0, {1})), GetParam().turn);
}

// A turn needs three things at once: the exact name, a second player, and an empty word for that
// other player. The last three cases each lack one of the first two, so an open game without a
// word is still no turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnAnswer,
    ::testing::Values(TurnCase{"PlayerOneOwesAWord", Game("ME", "YOU", "", "APPLE"), true},
                      TurnCase{"PlayerTwoOwesAWord", Game("YOU", "ME", "APPLE", ""), true},
                      TurnCase{"PlayerOneWaits", Game("ME", "YOU", "APPLE", ""), false},
                      TurnCase{"PlayerTwoWaits", Game("YOU", "ME", "", "APPLE"), false},
                      TurnCase{"OwnOpenGame", Game("ME", "", "APPLE", ""), false},
                      TurnCase{"OwnOpenGameWithoutWord", Game("ME", "", "", ""), false},
                      TurnCase{"NamesCompareExactly", Game("me", "YOU", "", "APPLE"), false}),
    [](const auto& p) { return p.param.what; });

TEST_F(YourGamesTest, ListsTheUsersGamesInSlotOrder) {
  WriteGames({Game("ME", "YOU", "APPLE", ""), Game("ANNE", "BOB", "", ""),
              Game("YOU", "ME", "APPLE", "")});
  // Game 2 alone makes the answer true, since ME is its player two and the word for player one is
  // empty; in game 0 he waits. Slots {2, 0} must give the rows in that order, not in file order.
  EXPECT_TRUE(bulletins::WriteYourGames(cs, User("ME", 0, 0, {2, 0})));
  EXPECT_EQ(cs.YourGamesFileName, "ME.SCO");
  auto lines = Lines(dir.Read("ME.SCO"));
  // Three head lines, two rows and the foot; game 1 is in the file but in no slot, so it gets no
  // row.
  ASSERT_EQ(lines.size(), 6u);
  // Position 0 is the left border, so the name starts at 1.
  EXPECT_EQ(Visible(lines[3]).substr(1, 4), "YOU ");
  EXPECT_EQ(Visible(lines[4]).substr(1, 4), "ME  ");
  EXPECT_EQ(dir.Read("ME.SCO").substr(0, kYourGamesHead.size()), kYourGamesHead);
  EXPECT_EQ(lines[5] + "\r\n", kFoot);
}

// A user who is not the caller still gets a table when he has no games, unlike the caller himself,
// who gets no file.
TEST_F(YourGamesTest, NoGamesGivesAnEmptyTableAndCreatesAMissingGameFile) {
  EXPECT_FALSE(bulletins::WriteYourGames(cs, User("JOHN SMITH", 0)));
  EXPECT_EQ(dir.Read("JOHNSMIT.sco"), kYourGamesHead + kFoot);
  EXPECT_TRUE(dir.Exists("vorlstat.dat"));
  EXPECT_EQ(dir.Read("vorlstat.dat"), "");
}

TEST_F(YourGamesTest, ASlotThatNamesNoGameHasNoRow) {
  WriteGames({Game("ME", "YOU", "", "APPLE"), Game("YOU", "ME", "", "")});
  // -1 and a number past the file are what an interrupted purge can leave.
  EXPECT_TRUE(bulletins::WriteYourGames(cs, User("ME", 0, 0, {-1, 1, 7, 0})));
  auto lines = Lines(dir.Read("ME.SCO"));
  // Of the four slots only 1 and 0 name one of the two games, so two rows remain, still in slot
  // order.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(Visible(lines[3]).substr(1, 4), "YOU ");
  EXPECT_EQ(Visible(lines[4]).substr(1, 4), "ME  ");
}

TEST_F(YourGamesTest, TheCallersListIsTakenFromTheUserFile) {
  // Another node ended game 1: game 2 became game 1 in the user file, while
  // this call still holds the old list.
  WriteGames({Game("ME", "YOU", "", "WORD")});
  WriteUsers({User("ME", 0, 0, {0})});
  cs.CurrentUser = User("ME", 0, 0, {1});
  EXPECT_TRUE(bulletins::WriteYourGames(cs, cs.CurrentUser));
  // The mended list must also replace the one held in `cs`, or the rest of the call would go on
  // using the old number 1.
  EXPECT_EQ(cs.CurrentUser.GameSlots[0], 0);
  EXPECT_EQ(Lines(dir.Read("ME.SCO")).size(), 5u);
}

TEST_F(YourGamesTest, TheCallersGamesMissingFromHisListAreAddedBack) {
  // A call cut off between writing games 1 and 3 and writing his list: both
  // name him, his list only game 0. Game 2 is another caller's.
  WriteGames({Game("ME", "YOU", "", "WORD"), Game("ME", "", "APPLE", ""),
              Game("ANNE", "BOB", "", "PEAR"), Game("YOU", "ME", "", "")});
  WriteUsers({User("ANNE", 0, 0, {2}), User("ME", 5, 0, {0})});
  cs.CurrentUser = User("ME", 5, 0, {0});
  EXPECT_TRUE(bulletins::WriteYourGames(cs, cs.CurrentUser));
  const std::vector<int32_t> expected = {0, 1, 3};
  // Slot 0 stays first and the missing games follow in file order. The count must rise with them,
  // and the slot after the last game stays -1.
  EXPECT_EQ(cs.CurrentUser.GameCount, 3);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(cs.CurrentUser.GameSlots[i], expected[i]);
  EXPECT_EQ(cs.CurrentUser.GameSlots[3], -1);
  // The whole file is compared, so this also proves that ANNE's record is untouched and that ME's
  // is written back to its own place.
  EXPECT_EQ(dir.Read("vorluser.dat"), Bytes(std::vector<data::UserRecord>{
                                          User("ANNE", 0, 0, {2}), User("ME", 5, 0, {0, 1, 3})}));
  EXPECT_EQ(Lines(dir.Read("ME.SCO")).size(), 7u);
}

TEST_F(YourGamesTest, ASlotThatNamesNoGameGoesFromTheCallersList) {
  // A game's end cut off after the game file closed its gap, before the
  // moved games' new numbers were written: his slots hold -1 (and one a
  // number past the file), his two games are listed nowhere.
  WriteGames({Game("ME", "YOU", "", "WORD"), Game("YOU", "ME", "", "")});
  WriteUsers({User("ME", 5, 0, {-1, 9, -1}), User("YOU", 0, 0, {-1, -1})});
  cs.CurrentUser = User("ME", 5, 0, {-1, 9, -1});
  EXPECT_TRUE(bulletins::WriteYourGames(cs, cs.CurrentUser));
  // All three of ME's slots go before games 0 and 1 are added. YOU is named by the same two games,
  // yet his list keeps its -1 entries: only the caller's record is mended.
  EXPECT_EQ(dir.Read("vorluser.dat"), Bytes(std::vector<data::UserRecord>{
                                          User("ME", 5, 0, {0, 1}), User("YOU", 0, 0, {-1, -1})}));
  EXPECT_EQ(cs.CurrentUser.GameCount, 2);
  EXPECT_EQ(Lines(dir.Read("ME.SCO")).size(), 6u);
}

TEST_F(YourGamesTest, ACallerWithNoSlotFreeGetsNoGameAdded) {
  std::vector<int32_t> full;
  // Starts at 1 so that game 0 is the one left out. The file holds one game more than there are
  // slots, so each listed number is valid and no slot can be freed.
  for (int32_t n = 1; n <= static_cast<int32_t>(data::kGameSlotCount); ++n) full.push_back(n);
  WriteGames(std::vector<data::GameRecord>(data::kGameSlotCount + 1, Game("ME", "", "APPLE", "")));
  WriteUsers({User("ME", 0, 0, full)});
  cs.CurrentUser = User("ME", 0, 0, full);
  bulletins::WriteYourGames(cs, cs.CurrentUser);
  EXPECT_EQ(dir.Read("vorluser.dat"), Bytes(std::vector<data::UserRecord>{User("ME", 0, 0, full)}));
}

TEST_F(YourGamesTest, ACallerInNoGameGetsNoFile) {
  WriteGames({Game("ANNE", "", "APPLE", "")});
  WriteUsers({User("ME", 0)});
  cs.CurrentUser = User("ME", 0);
  EXPECT_FALSE(bulletins::WriteYourGames(cs, cs.CurrentUser));
  EXPECT_FALSE(dir.Exists("ME.SCO"));
  EXPECT_EQ(cs.CurrentUser.GameCount, 0);
}

// ---- the scoreboard ----

class ScoreBoardTest : public ResultsTest {
 protected:
  // Hands over an open file, since the function reads it from its start and closes it. The closing
  // is checked here for every scoreboard test.
  std::string Write() {
    platform::RecordFile games = platform::RecordFile::Open("vorlstat.dat", data::kGameRecordSize);
    bulletins::WriteScoreBoard(cs, games);
    EXPECT_FALSE(games.IsOpen());
    return dir.Read("vorlan.sco");
  }
};

TEST_F(ScoreBoardTest, EmptyGameFileGivesFourLines) {
  WriteGames({});
  cs.LockingOn = true;
  EXPECT_EQ(Write(), kScoreBoardHead + kFoot);
}

TEST_F(ScoreBoardTest, EveryGameHasARowOfSeventyNineColumns) {
  data::GameRecord open = Game("ALICE", "", "APPLE", "");
  open.PlayerOneScore = 12;
  data::GameRecord extreme = Game("A NAME OF MORE THAN EIGHTEEN", "B", "", "");
  // The ends of the 16-bit range: -32768 takes all six columns of the score, leaving no padding
  // before the border.
  extreme.PlayerOneScore = -32768;
  extreme.PlayerTwoScore = 32767;
  WriteGames({open, extreme});
  std::string text = Write();
  auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& line : lines) {
    // Picks the rows and the two borders by their line-drawing characters; the title and column
    // names contain neither and have other widths.
    if (line.find('\xB3') != std::string::npos || line.find('\xCD') != std::string::npos) {
      EXPECT_EQ(Visible(line).size(), 79u) << Visible(line);
    }
  }
  // An open game: no player two, 0 points, no date.
  EXPECT_EQ(lines[3], "\xB3\x1b[31mALICE" + std::string(14, ' ') +
                          "\x1b[36m\xB3\x1b[35m12    \x1b[36m\xB3\x1b[33m03/05/93   \x1b[36m\xB3"
                          "\x1b[31m" +
                          std::string(19, ' ') + "\x1b[36m\xB3\x1b[35m0     \x1b[36m\xB3\x1b[33m" +
                          std::string(11, ' ') + "\x1b[36m\xB3");
  // The name column of 19 holds at most 18 characters and a space, so the longer name is cut after
  // "THA". The 27 characters compared are border, name, border and score: 1 + 19 + 1 + 6.
  EXPECT_EQ(Visible(lines[4]).substr(0, 27),
            "\xB3"
            "A NAME OF MORE THA \xB3-32768");
}

}  // namespace
}  // namespace vorlan::testing
