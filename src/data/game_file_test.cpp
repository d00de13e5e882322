// Loading the game file into the game table, writing one game, and whose turn it is.
#include "data/game_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/game_record.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "support/fakes.h"
#include "support/record_bytes.h"

namespace vorlan::data {
namespace {

using testing::Bytes;
using testing::TempDir;
using testing::TestDoor;

// Checks the game file routines against real files: fixture tests write encoded records with
// Bytes, call a routine and compare the loaded table, the flags or the file's bytes. The fixture
// supplies the directory, the clock and the call's records, and gathers the waiting lines in told.
// IsTurnOf needs no file and is tested on plain records.
constexpr char kGames[] = "vorlstat.dat";

// The word waiting for player two comes before the one for player one, so a game that waits on
// player one passes an empty third argument.
GameRecord Game(const std::string& one, const std::string& two, const std::string& for_two = "",
                const std::string& for_one = "") {
  GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneDate = "12/20/26";
  g.PlayerOneWords = 1;
  g.WordForTwo.Word = for_two;
  g.WordForOne.Word = for_one;
  return g;
}

class GameFileTest : public ::testing::Test {
 protected:
  GameFileTest() {
    cs.Waits.Tell = [this](const std::string& line) { told += line + "\n"; };
  }
  TempDir dir;
  TestDoor t;
  // Built from the clock in t, so t has to be declared, and thereby constructed, first.
  CallRecords cs{t.clock};
  std::string told;  // the waits told to the caller
};

TEST_F(GameFileTest, WithNoGameFileAnEmptyOneIsCreatedAndTheTableIsEmpty) {
  // Starts out true so that the test proves CountGames clears the flag even when there is no
  // record to read.
  cs.OpenGameAvailable = true;
  CountGames(cs, "ANN LEE");
  EXPECT_TRUE(dir.Exists(kGames));
  EXPECT_EQ(dir.Read(kGames), "");
  EXPECT_EQ(cs.GameTableCount, 1);
  EXPECT_FALSE(cs.OpenGameAvailable);
}

TEST_F(GameFileTest, ChangedWhenAnotherNodeHasWrittenTheFileSinceItWasRead) {
  const std::vector<GameRecord> games = {Game("ANN LEE", "BOB", "WORD"), Game("BOB", "")};
  dir.Write(kGames, Bytes(games));
  CountGames(cs, "ANN LEE");
  EXPECT_FALSE(GameFileChanged(cs));
  // A game taken (a record changed), then a game started (a record more),
  // then one ended (a record fewer).
  std::vector<GameRecord> later = games;
  // The file still holds two records here, so only the record comparison can notice the change.
  later[1].PlayerTwo = "CAROL";
  dir.Write(kGames, Bytes(later));
  EXPECT_TRUE(GameFileChanged(cs));
  CountGames(cs, "ANN LEE");
  EXPECT_FALSE(GameFileChanged(cs));
  // Now the counts differ, three records against the two loaded, and that alone gives the answer.
  later.push_back(Game("DAVE", ""));
  dir.Write(kGames, Bytes(later));
  EXPECT_TRUE(GameFileChanged(cs));
  CountGames(cs, "ANN LEE");
  // The first pop only takes back DAVE's game; the second also drops BOB's, leaving one record
  // against the three loaded.
  later.pop_back();
  later.pop_back();
  dir.Write(kGames, Bytes(later));
  EXPECT_TRUE(GameFileChanged(cs));
}

TEST_F(GameFileTest, RecordsFillTheTableInOrderAndStaleEntriesAreEmptied) {
  // Fills the whole table beforehand, so that leftovers beyond the third entry would show.
  cs.GameTable.fill(Game("STALE", "OLD"));
  const std::vector<GameRecord> games = {Game("ANN LEE", "BOB", "WORD"), Game("BOB", "ANN LEE"),
                                         Game("CAROL", "DAVE", "", "PENDING")};
  // The 300 extra bytes are less than one 676-byte record, so three games are read and
  // GameTableCount becomes 4.
  dir.Write(kGames, Bytes(games) + std::string(300, 'x'));  // a partial record is not a game
  CountGames(cs, "ANN LEE");
  EXPECT_EQ(cs.GameTableCount, 4);
  for (std::size_t k = 0; k < games.size(); ++k) EXPECT_EQ(cs.GameTable[k], games[k]) << k;
  for (std::size_t k = games.size(); k < kGameTableSize; ++k)
    EXPECT_EQ(cs.GameTable[k], GameRecord{});
}

struct OpenCase {
  const char* name;
  std::vector<GameRecord> games;
  bool open;
};
void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenGameTest : public GameFileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenGameTest, AnOpenGameCountsOnlyWhenSomeoneElseStartedIt) {
  dir.Write(kGames, Bytes(GetParam().games));
  CountGames(cs, "ANN LEE");
  EXPECT_EQ(cs.OpenGameAvailable, GetParam().open);
}

// The case with two games puts the caller's own first, so the flag has to come from the second
// record. In the last case "Ann Lee" differs from "ANN LEE" only in letter case and therefore
// counts as somebody else.
INSTANTIATE_TEST_SUITE_P(
    Games, OpenGameTest,
    ::testing::Values(OpenCase{"no games", {}, false},
                      OpenCase{"only his own open game", {Game("ANN LEE", "", "WORD")}, false},
                      OpenCase{"a game already taken", {Game("BOB", "CAROL", "WORD")}, false},
                      OpenCase{"an open game of another caller",
                               {Game("ANN LEE", ""), Game("BOB", "", "WORD")},
                               true},
                      OpenCase{"names compare exactly", {Game("Ann Lee", "", "WORD")}, true}));

TEST_F(GameFileTest, MoreGamesThanTheTableHoldsAreLeftInTheFileAndNotOffered) {
  std::vector<GameRecord> games;
  for (int i = 0; i < 80; ++i) games.push_back(Game("P" + std::to_string(i), "Q"));
  // The other 79 games all have a player two, so this one alone could set OpenGameAvailable if the
  // reading ran past the table.
  games[78].PlayerTwo = "";  // an open game, but beyond the table
  dir.Write(kGames, Bytes(games));
  CountGames(cs, "ANN LEE");
  EXPECT_EQ(cs.GameTableCount, kGameTableSize + 1);
  EXPECT_FALSE(cs.OpenGameAvailable);
  EXPECT_EQ(cs.GameTable[74], games[74]);
  EXPECT_EQ(dir.Read(kGames), Bytes(games));
}

TEST_F(GameFileTest, WithLockingOnTheFileIsReadUnderItsLock) {
  dir.Write(kGames, Bytes({Game("BOB", "")}));
  cs.LockingOn = true;
  CountGames(cs, "ANN LEE");  // nobody else holds it: no wait
  EXPECT_TRUE(cs.OpenGameAvailable);
  EXPECT_EQ(told, "");

  platform::RecordFile other = platform::RecordFile::Open(kGames, kGameRecordSize);
  // Holding byte 0 is enough, because the bracket locks from there and any overlap is refused.
  // CountGames then uses up its attempts and leaves by ProgramEnd.
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 1), platform::LockResult::Granted);
  EXPECT_THROW(CountGames(cs, "ANN LEE"), platform::ProgramEnd);
  EXPECT_NE(told.find("Waiting to access file 33"), std::string::npos);
}

TEST_F(GameFileTest, WriteGameRecordRewritesOnePositionOrAppends) {
  const std::vector<GameRecord> games = {Game("A", "B", "ONE"), Game("C", "D", "TWO"),
                                         Game("E", "F", "SIX")};
  dir.Write(kGames, Bytes(games));
  GameRecord turned = games[1];
  turned.WordForTwo = {};
  turned.WordForOne = {"BACK", "a word for player one"};
  turned.PlayerTwoScore = 9;
  // The middle one of three records is rewritten, so a wrong offset would show as damage to a
  // neighbour.
  WriteGameRecord(cs, 1, turned);
  EXPECT_EQ(dir.Read(kGames), Bytes({games[0], turned, games[2]}));

  // With three records in the file, position 3 is just past the last one and appends.
  WriteGameRecord(cs, 3, Game("G", "", "NEW"));
  EXPECT_EQ(dir.Read(kGames), Bytes({games[0], turned, games[2], Game("G", "", "NEW")}));
}

// Each game is asked about for both players, because one answer does not settle the other: in an
// open game it is nobody's turn.
TEST(WhoseTurnTest, FollowsThePendingWords) {
  struct Case {
    GameRecord game;
    bool ann;  // ANN LEE's turn
    bool bob;  // BOB's turn
  };
  const std::vector<Case> cases = {
      {Game("ANN LEE", "", "WORD"), false, false},        // open: nobody's turn
      {Game("ANN LEE", "BOB", "WORD"), false, true},      // player two to guess
      {Game("ANN LEE", "BOB", "", "WORD"), true, false},  // player one to guess
      {Game("BOB", "ANN LEE", "WORD"), true, false},
      {Game("ann lee", "BOB", "", "WORD"), false, false},  // not his name exactly
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTurnOf(c.game, "ANN LEE"), c.ann) << c.game.PlayerOne << "/" << c.game.PlayerTwo;
    EXPECT_EQ(IsTurnOf(c.game, "BOB"), c.bob) << c.game.PlayerOne << "/" << c.game.PlayerTwo;
  }
}

}  // namespace
}  // namespace vorlan::data
