// Games against the computer: the daily counter file across the calls of a
// day and of a new day, the limit's refusal, and the points gained.
#include "game/play_computer.h"

#include <gtest/gtest.h>

#include "game/dictionary.h"
#include "game/game_fixture.h"

namespace vorlan::testing {
namespace {

constexpr const char* kCounter = "JOHNSMIT";
// The one word of the test dictionary, guessed without a miss for 5 points,
// and the answers to the two pause prompts after it.
constexpr const char* kGuessAB = "ABcc";
const std::string kSorry3 =
    "\x1b[1m\x1b[36m Sorry, only allowed \x1b[32m3\x1b[36m computer challenges per day.\x1b[0m\r\n";

class PlayComputerTest : public GameTest {
 protected:
  PlayComputerTest() {
    WriteDictionary({{"AB", "Two letters"}});
    cs.Settings.ComputerGamesPerDay = 3;
    cs.CallerFileName = kCounter;
    FirstCallOfTheDay();
  }

  void FirstCallOfTheDay() {
    cs.PreviousCallDate = "12/21/26";
    cs.ChallengeCountToday = 0;
  }
  void LaterCallToday() {
    cs.PreviousCallDate = cs.Today.DateText;
    cs.ChallengeCountToday = 0;
  }

  // One P choice; answers whether a game was played.
  bool Choose(const std::string& keys) {
    t.console.output.clear();
    Type(keys);
    EXPECT_EQ(Run([&] { game::PlayComputer(cs); }), -1);
    return Output().find("[noose.ans]") != std::string::npos;
  }
  bool Refused() {
    t.console.output.clear();
    Type("c");  // the pause prompt after the sorry line
    EXPECT_EQ(Run([&] { game::PlayComputer(cs); }), -1);
    return Output().find(kSorry3) != std::string::npos &&
           Output().find("[noose.ans]") == std::string::npos;
  }
};

TEST_F(PlayComputerTest, ThreeGamesADayAcrossTheCallsOfTheDay) {
  // The first call of the day: the count in memory is mirrored to the file.
  EXPECT_TRUE(Choose(kGuessAB));
  EXPECT_EQ(dir.Read(kCounter), "1");
  EXPECT_TRUE(Choose(kGuessAB));
  EXPECT_EQ(dir.Read(kCounter), "2\r\n");
  EXPECT_TRUE(Choose(kGuessAB));
  EXPECT_EQ(dir.Read(kCounter), "3\r\n");
  EXPECT_EQ(cs.CurrentUser.TotalPoints, 15);

  EXPECT_TRUE(Refused());
  EXPECT_EQ(cs.ChallengeCountToday, 3);
  EXPECT_EQ(dir.Read(kCounter), "3\r\n");
  EXPECT_EQ(cs.CurrentUser.TotalPoints, 15);

  // A later call the same day: the file is the authority.
  LaterCallToday();
  EXPECT_TRUE(Refused());
  EXPECT_EQ(dir.Read(kCounter), "3\r\n");
}

TEST_F(PlayComputerTest, AfternoonCallContinuesTheMorningsCount) {
  dir.Write(kCounter, "2");
  LaterCallToday();
  EXPECT_TRUE(Choose(kGuessAB));
  EXPECT_EQ(cs.ChallengeCountToday, 3);
  EXPECT_EQ(dir.Read(kCounter), "3");
  EXPECT_TRUE(Refused());
  EXPECT_EQ(dir.Read(kCounter), "3\r\n");
}

TEST_F(PlayComputerTest, FirstCallOfANewDayCountsFromItsOwnGames) {
  // A file made earlier in this call is rewritten from the count in memory,
  // whatever it holds.
  dir.Write(kCounter, "7\r\n");
  EXPECT_TRUE(Choose(kGuessAB));
  EXPECT_EQ(dir.Read(kCounter), "1\r\n");
  EXPECT_EQ(cs.ChallengeCountToday, 1);
}

// An empty counter stands for the limit; a file holding anything but a count is not a counter
// (a caller's name may spell someone else's file): it grants no game and is never rewritten.
TEST_F(PlayComputerTest, CounterThatIsNotANumberMeansTheLimitIsReached) {
  for (const char* damaged : {"two", "", "3x", "-1"}) {
    SCOPED_TRACE(damaged);
    dir.Write(kCounter, damaged);
    LaterCallToday();
    EXPECT_TRUE(Refused());
    EXPECT_EQ(dir.Read(kCounter), *damaged == '\0' ? "3\r\n" : damaged);
  }
}

TEST_F(PlayComputerTest, AFileWithTheCountersNameThatHoldsNoCountIsLeftAlone) {
  const std::string program(4096, 'x');
  dir.Write(kCounter, program);
  LaterCallToday();
  EXPECT_TRUE(Refused());
  EXPECT_EQ(dir.Read(kCounter), program);
}

TEST_F(PlayComputerTest, NoGamesAllowedRefusesEveryOne) {
  cs.Settings.ComputerGamesPerDay = 0;
  Type("c");
  EXPECT_EQ(Run([&] { game::PlayComputer(cs); }), -1);
  EXPECT_NE(Output().find(" Sorry, only allowed \x1b[32m0\x1b[36m computer"), std::string::npos);
  EXPECT_EQ(dir.Read(kCounter), "0\r\n");
  EXPECT_EQ(cs.ChallengeCountToday, 0);
}

TEST_F(PlayComputerTest, DictionaryWithoutWordsIsReportedAndCostsNoGame) {
  WriteDictionary({});
  Type("c");
  EXPECT_EQ(Run([&] { game::PlayComputer(cs); }), -1);
  EXPECT_EQ(Output(), "\x1b[1m\x1b[31m" + std::string(game::kNoWordsMessage) + "\x1b[0m\r\n");
  EXPECT_FALSE(dir.Exists(kCounter));
  EXPECT_EQ(cs.ChallengeCountToday, 0);
}

TEST_F(PlayComputerTest, GuessedWordRefreshesTheBulletinsAndStoresNoGame) {
  EXPECT_TRUE(Choose(kGuessAB));
  EXPECT_EQ(cs.CurrentUser.TotalPoints, 5);
  EXPECT_TRUE(dir.Exists("TOPTEN.BUL"));
  EXPECT_TRUE(dir.Exists("vorlan.sco"));
  EXPECT_EQ(dir.Read("vorlstat.dat"), "");
}

TEST_F(PlayComputerTest, LostWordGainsNothingAndWritesNoBulletin) {
  EXPECT_TRUE(Choose("=cycc"));  // conceded
  EXPECT_EQ(cs.CurrentUser.TotalPoints, 0);
  EXPECT_FALSE(dir.Exists("TOPTEN.BUL"));
  EXPECT_EQ(dir.Read(kCounter), "1");
}

}  // namespace
}  // namespace vorlan::testing
