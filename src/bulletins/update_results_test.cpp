/*
 * Runs UpdateResults on files in the test's current directory and compares what they hold
 * afterwards, byte for byte in the game and user files and by lines in the bulletins. Each test
 * stores games and users through the fixture, makes the call and reads the files back. The first
 * group mostly passes `ended` false, so only the scoreboard and the top ten are rewritten. The
 * second group ends a game and also checks the announcement, the caller's record in memory and the
 * winners' circle. Where a pause prompt is expected, its key is typed before the call, because the
 * call does not return until the prompt is answered.
 */
#include "bulletins/update_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "bulletins/top_ten.h"
#include "bulletins/winners_bulletin.h"
#include "bulletins/your_games.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

// ---- after a turn ----

class UpdateResultsTest : public ResultsTest {
 protected:
  // One game, number 0, and one user whose list names it. The third argument of User is the count
  // of wins, the last the list of game numbers.
  void SetUp() override {
    data::GameRecord g;
    g.PlayerOne = "ANNE";
    g.PlayerOneDate = "03/05/93";
    WriteGames({g});
    WriteUsers({User("ANNE", 4, 1, {0})});
  }
};

TEST_F(UpdateResultsTest, RewritesScoreBoardAndTopTenAndShowsNothing) {
  dir.Write("vorlan.sco", "stale");
  bulletins::UpdateResults(cs, data::GameRecord{}, 0, false);
  // Three head lines, one row for the single game and the bottom border make 5.
  EXPECT_EQ(Lines(dir.Read("vorlan.sco")).size(), 5u);
  EXPECT_EQ(Lines(dir.Read("TOPTEN.BUL")).size(), 14u);
  EXPECT_NE(dir.Read("TOPTEN.BUL").find("ANNE"), std::string::npos);
  // With `ended` false EndGame is not entered, so nothing is announced and no prompt waits for a
  // key.
  EXPECT_EQ(t.console.output, "");
  EXPECT_EQ(t.port.sent, "");
}

TEST_F(UpdateResultsTest, MissingGameFileIsCreatedEmpty) {
  std::filesystem::remove("vorlstat.dat");
  bulletins::UpdateResults(cs, data::GameRecord{}, 0, false);
  EXPECT_EQ(dir.Read("vorlstat.dat"), "");
  // The head and the bottom border alone make 4: a file without records gives no row.
  EXPECT_EQ(Lines(dir.Read("vorlan.sco")).size(), 4u);
}

// The scoreboard does not need the user file and is written first; the call ends at the top ten,
// before that bulletin is created.
TEST_F(UpdateResultsTest, MissingUserFileIsARunTimeError) {
  std::filesystem::remove("vorluser.dat");
  EXPECT_EQ(EndCode([&] { bulletins::UpdateResults(cs, data::GameRecord{}, 0, false); }),
            platform::kFileNotFound);
  EXPECT_FALSE(dir.Exists("TOPTEN.BUL"));
}

TEST_F(UpdateResultsTest, FileHeldByAnotherNodeEndsTheCallBeforeItsBulletin) {
  struct Case {
    const char* held;
    std::function<void()> work;
    // A bulletin that must not exist afterwards, which shows that the lock is asked for before the
    // bulletin is created or that the work never reaches it.
    const char* not_written;
  };
  const Case cases[] = {
      {"vorluser.dat", [&] { bulletins::WriteTopTen(cs); }, "TOPTEN.BUL"},
      // The game file is locked before the own games file is created.
      {"vorlstat.dat", [&] { bulletins::WriteYourGames(cs, User("ANNE", 4, 1, {0})); }, "ANNE.SCO"},
      {"vorlstat.dat", [&] { bulletins::UpdateResults(cs, data::GameRecord{}, 0, false); },
       "TOPTEN.BUL"},
  };
  cs.LockingOn = true;
  for (const auto& c : cases) {
    // A second opening of the same file plays the other node and holds the lock while the work
    // runs.
    platform::RecordFile other = platform::RecordFile::Open(c.held, 1);
    ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 1), platform::LockResult::Granted);
    // A lock that is not granted ends the call with code 0, unlike the missing user file above,
    // which ends it with an error code.
    EXPECT_EQ(EndCode(c.work), 0) << c.not_written;
    EXPECT_FALSE(dir.Exists(c.not_written)) << c.not_written;
  }
}

// ---- the end of a game ----

data::GameRecord Finished(const std::string& one, int16_t one_score, const std::string& two,
                          int16_t two_score) {
  // Two records made for the same players differ in nothing but the scores, which the test of a
  // game stored before its last turn depends on.
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneScore = one_score;
  g.PlayerTwoScore = two_score;
  g.PlayerOneWords = 1;
  g.PlayerTwoWords = 1;
  return g;
}

// PlayerTwo is left unset, so these neighbours cannot be mistaken for the finished game when it is
// looked for.
data::GameRecord Open(const std::string& one) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.WordForTwo = {"ZEBRA", "A striped horse"};
  return g;
}

class GameEndTest : public ResultsTest {
 protected:
  GameEndTest() {
    cs.Door.Info.LocalMode = true;
    cs.Door.Info.AnsiCaller = true;
  }
  // ANNE (the caller) and BOB in game 1, between CY's game 0 and DEE's game 2.
  void Store(const data::GameRecord& finished) {
    // The finished game stands in the middle so that its removal shows both effects: CY's game
    // keeps number 0, DEE's goes from 2 to 1.
    WriteGames({Open("CY"), finished, Open("DEE")});
    WriteUsers({User("BOB", 10, 2, {1}), User("ANNE", 20, 0, {1, 2}), User("CY", 0, 0, {0}),
                User("DEE", 0, 0, {2})});
    // The caller's record in memory must match the one at UserRecordNumber; ANNE is second in the
    // file, so her number is 1.
    cs.CurrentUser = User("ANNE", 20, 0, {1, 2});
    cs.UserRecordNumber = 1;
  }
};

TEST_F(GameEndTest, WinnerIsAnnouncedRecordedCreditedAndTheGameRemoved) {
  const struct {
    const char* what;
    int16_t one_score, two_score;
    const char* first_line;
    const char* second_line;
    const char* winner;
  } cases[] = {
      {"player one ahead", 30, 12, "Congradulations ANNE you just beat ", "BOB", "ANNE"},
      {"a draw goes to player two", 12, 12, "Sorry ANNE, but ", "BOB Just beat you", "BOB"},
      {"player two ahead", 3, 12, "Sorry ANNE, but ", "BOB Just beat you", "BOB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the next case would add to the old bulletin, and its row would not be the
    // fourth of five lines.
    std::filesystem::remove("winners.bul");
    t.console.output.clear();
    const data::GameRecord game = Finished("ANNE", c.one_score, "BOB", c.two_score);
    Store(game);
    t.console.Type("C");
    bulletins::UpdateResults(cs, game, 1, true);

    const std::string shown = Visible(t.console.output);
    // The move to the right before the second line is sent as a control sequence, which Visible
    // takes out, so the two texts follow each other directly.
    EXPECT_NE(shown.find(std::string(c.first_line) + "\r\n" + c.second_line + "\r\n"),
              std::string::npos)
        << shown;
    EXPECT_TRUE(t.console.keys.empty()) << "the pause prompt was answered";

    const bool one_won = std::string(c.winner) == "ANNE";
    const std::vector<std::string> lines = Lines(dir.Read("winners.bul"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], one_won ? bulletins::WinnersRow("ANNE", c.one_score, "BOB", c.two_score)
                                : bulletins::WinnersRow("BOB", c.two_score, "ANNE", c.one_score));

    // The game has left the file; DEE's game moved down, in every list too.
    EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes({Open("CY"), Open("DEE")}));
    // BOB's list {1} becomes empty. ANNE's {1, 2} loses the 1, and her 2 becomes 1 because DEE's
    // game moved down. Just the winner's count of wins goes up by one.
    EXPECT_EQ(dir.Read("vorluser.dat"),
              Bytes({User("BOB", 10, one_won ? 2 : 3, {}), User("ANNE", 20, one_won ? 1 : 0, {1}),
                     User("CY", 0, 0, {0}), User("DEE", 0, 0, {1})}));
    // The record in memory must follow the file, or a later write of it would bring back the old
    // game numbers.
    EXPECT_EQ(cs.CurrentUser, User("ANNE", 20, one_won ? 1 : 0, {1}));
    EXPECT_EQ(Lines(dir.Read("vorlan.sco")).size(), 6u);
  }
}

TEST_F(GameEndTest, GameMovedDownByAnotherNodeIsFoundWhereItIsNow) {
  const data::GameRecord game = Finished("ANNE", 30, "BOB", 12);
  Store(game);
  // CY's game ended elsewhere after the turn wrote the game back at 1.
  WriteGames({game, Open("DEE")});
  // These lists are already renumbered, while cs.CurrentUser still holds {1, 2}. ANNE ending with
  // {0} shows that her list is taken from the file and not from memory.
  WriteUsers({User("BOB", 10, 2, {0}), User("ANNE", 20, 0, {0, 1}), User("DEE", 0, 0, {1})});
  t.console.Type("C");
  // The number 1 is out of date and now belongs to DEE's game; the search by record finds the
  // finished one at 0.
  bulletins::UpdateResults(cs, game, 1, true);
  EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes({Open("DEE")}));
  EXPECT_EQ(dir.Read("vorluser.dat"),
            Bytes({User("BOB", 10, 2, {}), User("ANNE", 20, 1, {0}), User("DEE", 0, 0, {0})}));
}

TEST_F(GameEndTest, GameStillStoredAsBeforeTheLastTurnIsFoundByThatRecord) {
  // The last turn's scores were never written: the file holds the game as
  // it was read, and the end finds it by that record.
  const data::GameRecord before = Finished("ANNE", 10, "BOB", 12);
  const data::GameRecord game = Finished("ANNE", 30, "BOB", 12);
  Store(before);
  t.console.Type("C");
  // The stored record serves only to find the game. By its scores, 10 to 12, ANNE would have lost;
  // her win shows that the outcome comes from the played record, 30 to 12.
  bulletins::UpdateResults(cs, game, 1, true, &before);
  EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes({Open("CY"), Open("DEE")}));
  EXPECT_EQ(dir.Read("vorluser.dat"), Bytes({User("BOB", 10, 2, {}), User("ANNE", 20, 1, {1}),
                                             User("CY", 0, 0, {0}), User("DEE", 0, 0, {1})}));
  EXPECT_NE(Visible(t.console.output).find("Congradulations ANNE"), std::string::npos);
}

TEST_F(GameEndTest, GameThatHasGoneRemovesNothingAndIsNotAnnounced) {
  const data::GameRecord game = Finished("ANNE", 30, "BOB", 12);
  Store(game);
  WriteGames({Open("CY"), Open("DEE")});  // purged elsewhere meanwhile
  const std::string users = dir.Read("vorluser.dat");
  // No key is typed: the search fails, StoreGameEnd answers false, and EndGame returns before the
  // announcement and the prompt.
  bulletins::UpdateResults(cs, game, 1, true);
  EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes({Open("CY"), Open("DEE")}));
  EXPECT_EQ(dir.Read("vorluser.dat"), users);
  EXPECT_FALSE(dir.Exists("winners.bul"));
  EXPECT_EQ(Visible(t.console.output), "");
}

TEST_F(GameEndTest, WinnerWithoutAUserRecordChangesNoRecord) {
  const data::GameRecord game = Finished("ANNE", 3, "ZED", 12);
  Store(game);
  t.console.Type("C");
  bulletins::UpdateResults(cs, game, 1, true);
  for (const auto& name : {"BOB", "ANNE", "CY", "DEE"}) {
    EXPECT_EQ(dir.Read("vorluser.dat").find("ZED"), std::string::npos) << name;
  }
  // With no record of the winner's name, the caller gets the win only if the name is the caller's
  // own, and ANNE is not ZED.
  EXPECT_EQ(cs.CurrentUser.Wins, 0);
  EXPECT_NE(Lines(dir.Read("winners.bul"))[3].find("ZED"), std::string::npos);
}

TEST_F(GameEndTest, WinnersBulletinThatCannotBeWrittenCostsNothingElse) {
  const data::GameRecord game = Finished("ANNE", 30, "BOB", 12);
  Store(game);
  // A directory under the bulletin's name cannot be replaced by a text file. The failure is
  // reported, and the removal, the win, the prompt and the top ten must go on as usual.
  std::filesystem::create_directory("winners.bul");
  t.console.Type("C");
  bulletins::UpdateResults(cs, game, 1, true);
  EXPECT_NE(t.console.output.find("Could not write"), std::string::npos);
  EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes({Open("CY"), Open("DEE")}));
  EXPECT_EQ(cs.CurrentUser.Wins, 1);
  EXPECT_TRUE(t.console.keys.empty()) << "the pause prompt was answered";
  EXPECT_TRUE(dir.Exists("TOPTEN.BUL"));
}

}  // namespace
}  // namespace vorlan::testing
