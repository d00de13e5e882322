#include "upkeep/data_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/intent_log.h"
#include "platform/files.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

data::GameRecord Game(const std::string& one, const std::string& two) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.WordForTwo = {"ZEBRA", "A striped horse"};
  return g;
}

bool Says(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

class DataCheckTest : public ResultsTest {
 protected:
  // Three games between ANN, BOB and CAL, their lists as the door leaves them.
  void WriteClean() {
    WriteGames({Game("ANN", "BOB"), Game("BOB", "CAL"), Game("CAL", "ANN")});
    WriteUsers({User("ANN", 5, 0, {0, 2}), User("BOB", 5, 0, {0, 1}), User("CAL", 5, 0, {1, 2})});
  }
};

TEST_F(DataCheckTest, ACleanSetIsReportedCleanAndLeftByteForByte) {
  WriteClean();
  const std::string users = dir.Read("vorluser.dat");
  const std::string games = dir.Read("vorlstat.dat");
  for (const bool repair : {false, true}) {
    const upkeep::DataCheck check = upkeep::CheckDataFiles(cs, repair);
    EXPECT_TRUE(check.Readable);
    EXPECT_TRUE(check.Problems.empty()) << Join(check.Problems);
    EXPECT_TRUE(check.Repairs.empty()) << Join(check.Repairs);
  }
  EXPECT_EQ(dir.Read("vorluser.dat"), users);
  EXPECT_EQ(dir.Read("vorlstat.dat"), games);
}

// Another board's open game (player one NAME@BOARD) has no player here: on a board of a
// league that is how it should be.
TEST_F(DataCheckTest, AnotherLeagueBoardsOpenGameIsNoFaultWithTheLeagueOn) {
  WriteGames({Game("ANN LEE@A", "")});
  WriteUsers({User("BOB", 5, 0, {})});
  EXPECT_TRUE(Says(upkeep::CheckDataFiles(cs, false).Problems, "neither player"));
  cs.LeagueOn = true;
  EXPECT_TRUE(upkeep::CheckDataFiles(cs, false).Problems.empty());
}

// A game end cut off half way (a free slot inside BOB's count, a game CAL no longer lists), a
// list naming another pair's game, a torn tail and a name from an older version with a control
// code: each is found, and the repair leaves the set the door would have made.
TEST_F(DataCheckTest, FindsAndRepairsADamagedSet) {
  WriteGames({Game("ANN", "BOB"), Game("BOB", "CAL"), Game("CAL", "ANN")});
  WriteUsers({User("ANN", 5, 0, {0, 2}), User("BOB", 5, 0, {0, -1}), User("CAL", 5, 0, {2, 0}),
              User("D\aAN", 1, 0, {})});
  dir.Write("vorluser.dat", dir.Read("vorluser.dat") + std::string(100, '\x01'));

  const upkeep::DataCheck found = upkeep::CheckDataFiles(cs, false);
  const std::string all = Join(found.Problems);
  EXPECT_TRUE(Says(found.Problems, "100 bytes after its last whole record")) << all;
  EXPECT_TRUE(Says(found.Problems, "record 2 (BOB): slot 2 names no game (-1)")) << all;
  EXPECT_TRUE(Says(found.Problems, "record 3 (CAL): slot 2 names game 1, which is not his")) << all;
  EXPECT_TRUE(Says(found.Problems, "game 2 (BOB v CAL): not in the list of BOB")) << all;
  EXPECT_TRUE(Says(found.Problems, "game 2 (BOB v CAL): not in the list of CAL")) << all;
  EXPECT_TRUE(Says(found.Problems, "record 4 (D^GAN): a name with control codes")) << all;
  EXPECT_TRUE(found.Repairs.empty());
  EXPECT_EQ(dir.Read("vorluser.dat").size() % data::kUserRecordSize, 100u)
      << "check alone changes nothing";

  const upkeep::DataCheck mended = upkeep::CheckDataFiles(cs, true);
  EXPECT_FALSE(mended.Repairs.empty());
  const upkeep::DataCheck after = upkeep::CheckDataFiles(cs, false);
  EXPECT_TRUE(after.Problems.empty()) << Join(after.Problems);

  const std::string users = dir.Read("vorluser.dat");
  ASSERT_EQ(users.size(), 4 * data::kUserRecordSize);
  auto user = [&](std::size_t n) {
    return data::DecodeUserRecord(reinterpret_cast<const uint8_t*>(users.data()) +
                                  n * data::kUserRecordSize);
  };
  EXPECT_EQ(user(1).GameCount, 2);
  EXPECT_EQ(user(1).GameSlots[0], 0);
  EXPECT_EQ(user(1).GameSlots[1], 1);
  EXPECT_EQ(user(2).GameCount, 2);
  EXPECT_EQ(user(2).GameSlots[0], 2);
  EXPECT_EQ(user(2).GameSlots[1], 1);
  EXPECT_EQ(user(3).UserName, "DAN");
  EXPECT_EQ(user(3).TotalPoints, 1);
  EXPECT_FALSE(platform::FileExists(data::kIntentFileName));
}

// A change a door left unfinished is reported by the check and completed by the repair.
TEST_F(DataCheckTest, AnUnfinishedChangeIsCompletedByTheRepair) {
  WriteClean();
  // The record a door puts in place before it changes anything (one write: ANN's record with
  // 99 points), left as a kill right after would leave it.
  const data::UserBytes ann = EncodeUserRecord(User("ANN", 99, 1, {0, 2}));
  std::string record;
  {
    platform::RecordFile games = platform::RecordFile::Open("vorlstat.dat", data::kGameRecordSize);
    platform::RecordFile users = platform::RecordFile::Open("vorluser.dat", data::kUserRecordSize);
    data::IntentLog change(games, users);
    change.WriteAt(users, 0, ann.data(), ann.size());
    change.Prepare();
    record = dir.Read(data::kIntentFileName);
  }

  EXPECT_TRUE(Says(upkeep::CheckDataFiles(cs, false).Problems, "left unfinished"));
  EXPECT_TRUE(platform::FileExists(data::kIntentFileName)) << "the check alone completes nothing";
  const upkeep::DataCheck repaired = upkeep::CheckDataFiles(cs, true);
  EXPECT_TRUE(Says(repaired.Repairs, "completed the change"));
  EXPECT_FALSE(platform::FileExists(data::kIntentFileName));
  EXPECT_EQ(dir.Read("vorluser.dat").substr(0, data::kUserRecordSize),
            std::string(reinterpret_cast<const char*>(ann.data()), ann.size()));

  // A record that does not end in its hash was never whole: it goes, and nothing is applied.
  WriteClean();
  const std::string users = dir.Read("vorluser.dat");
  dir.Write(data::kIntentFileName, record.substr(0, record.size() - 1));
  upkeep::CheckDataFiles(cs, true);
  EXPECT_FALSE(platform::FileExists(data::kIntentFileName));
  EXPECT_EQ(dir.Read("vorluser.dat"), users);
}

TEST_F(DataCheckTest, WithoutAGameFileThereIsNothingToCheck) {
  EXPECT_FALSE(upkeep::CheckDataFiles(cs, false).Readable);
}

}  // namespace
}  // namespace vorlan::testing
