/*
 * Checks the removal of a game from one user record in memory, from the game file or the user file
 * alone, and from both together. The tests on files write records through the fixture, run a
 * removal and compare the file's raw bytes with what is expected, so a stray change in any field
 * shows. The removal from both files is measured against the two single removals run on the same
 * data, so it is only as well proven as they are.
 */
#include "removal/remove_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/program_end.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

std::vector<int32_t> UsedSlots(const data::UserRecord& u) {
  // GameCount must lie within 0 to 75 here, or the range would run past the array.
  return {u.GameSlots.begin(), u.GameSlots.begin() + u.GameCount};
}

struct SlotCase {
  const char* what;
  std::vector<int32_t> before;
  int32_t removed;
  std::vector<int32_t> after;
  bool found;
};

TEST(RemoveGameFromSlotsTest, ClosesTheGapAndRenumbers) {
  // For FirstOfThree, {2, 5, 7} first closes up to {5, 7, -1}; then the numbers above 2 drop by
  // one, giving {4, 6, -1} and a count of 2.
  const SlotCase cases[] = {
      {"FirstOfThree", {2, 5, 7}, 2, {4, 6}, true},
      {"Middle", {1, 4, 3}, 4, {1, 3}, true},
      {"LastSlot", {0, 6}, 6, {0}, true},
      {"OnlyGame", {3}, 3, {}, true},
      // Not among his games: only the numbers above it move down.
      {"NotHisGame", {0, 4, 9}, 3, {0, 3, 8}, false},
      {"AllBelow", {0, 1}, 5, {0, 1}, false},
      {"NoGames", {}, 0, {}, false},
  };
  for (const auto& c : cases) {
    data::UserRecord u = User("ANNE", 0, 0, c.before);
    EXPECT_EQ(removal::RemoveGameFromSlots(u, c.removed), c.found) << c.what;
    EXPECT_EQ(UsedSlots(u), c.after) << c.what;
    // Every slot past the used ones is free.
    for (std::size_t i = c.after.size(); i < data::kGameSlotCount; ++i) {
      ASSERT_EQ(u.GameSlots[i], -1) << c.what << " slot " << i + 1;
    }
  }
}

TEST(RemoveGameFromSlotsTest, FullListAndOutOfRangeCount) {
  data::UserRecord full;
  for (std::size_t i = 0; i < data::kGameSlotCount; ++i)
    full.GameSlots[i] = static_cast<int32_t>(i);
  full.GameCount = data::kGameSlotCount;
  // With all 75 slots in use the last has no successor and must become -1. Slot 73 takes the 74
  // from slot 74 and lowers it to 73.
  EXPECT_TRUE(removal::RemoveGameFromSlots(full, 0));
  EXPECT_EQ(full.GameCount, 74);
  EXPECT_EQ(full.GameSlots[0], 0);
  EXPECT_EQ(full.GameSlots[73], 73);
  EXPECT_EQ(full.GameSlots[74], -1);

  // A damaged count never reaches past the 75 slots.
  data::UserRecord damaged = User("BOB", 0, 0, {4});
  // The 300 is taken as 75, and the removal then leaves 74.
  damaged.GameCount = 300;
  EXPECT_TRUE(removal::RemoveGameFromSlots(damaged, 4));
  EXPECT_EQ(damaged.GameCount, 74);
}

data::GameRecord Game(const std::string& one) {
  data::GameRecord g;
  // The name alone tells the records apart; the other fields keep their defaults.
  g.PlayerOne = one;
  return g;
}

class RemoveGameRecordTest : public ResultsTest {
 protected:
  void Remove(int32_t n) {
    // The file is opened anew for each removal, after the test has rewritten it.
    platform::RecordFile f = platform::RecordFile::Open("vorlstat.dat", data::kGameRecordSize);
    removal::RemoveGameRecord(cs, f, n);
  }
};

TEST_F(RemoveGameRecordTest, LaterRecordsMoveDownAndTheFileShrinks) {
  struct Case {
    int32_t removed;
    std::vector<data::GameRecord> after;
  };
  const Case cases[] = {
      {0, {Game("B"), Game("C")}},
      {1, {Game("A"), Game("C")}},
      {2, {Game("A"), Game("B")}},
      // A number that names no record must not cut off the last game.
      {3, {Game("A"), Game("B"), Game("C")}},
      {-1, {Game("A"), Game("B"), Game("C")}},
  };
  // The bytes must come out the same whether or not the file is locked during the move.
  for (bool locking : {false, true}) {
    cs.LockingOn = locking;
    for (const auto& c : cases) {
      WriteGames({Game("A"), Game("B"), Game("C")});
      Remove(c.removed);
      EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes(c.after)) << c.removed << " locking " << locking;
    }
  }
}

TEST_F(RemoveGameRecordTest, EmptyFileStaysEmpty) {
  // Even with locking on, an empty file has no region to lock, and game 0 names no record in it.
  cs.LockingOn = true;
  WriteGames({});
  Remove(0);
  EXPECT_EQ(dir.Read("vorlstat.dat"), "");
}

TEST_F(ResultsTest, RemoveGameFromUsersRenumbersEveryUser) {
  WriteUsers({User("ANNE", 5, 1, {0, 2}), User("BOB", 3, 0, {2, 3}), User("CY", 1, 0, {}),
              User("DEE", 0, 0, {0, 1})});
  // BOB's {2, 3} loses the 2 and his 3 becomes 2, while DEE's numbers all lie below 2 and stay.
  removal::RemoveGameFromUsers(cs, 2);
  EXPECT_EQ(dir.Read("vorluser.dat"), Bytes({User("ANNE", 5, 1, {0}), User("BOB", 3, 0, {2}),
                                             User("CY", 1, 0, {}), User("DEE", 0, 0, {0, 1})}));
}

TEST_F(ResultsTest, RemoveGameFromFilesLeavesWhatTheTwoSingleStepsLeave) {
  const std::vector<data::GameRecord> games = {Game("A"), Game("B"), Game("C"), Game("D")};
  // Numbers below, at and above the game, past the file, negative, twice.
  const std::vector<data::UserRecord> users = {
      User("ANNE", 5, 1, {0, 2, 3}), User("BOB", 3, 0, {3, 1}), User("CY", 1, 0, {}),
      User("DEE", 0, 0, {9, -1, 2}), User("EVE", 0, 0, {2, 2, 0})};
  // Removing 2 takes only the first of EVE's two entries, leaving {2, 0}. ANNE's 3 becomes 2, is
  // held as -1 while the game file closes up, and is then written back as 2. With 4 or -1 nothing
  // may change, not even DEE's 9.
  for (int32_t n : {0, 1, 2, 3, 4, -1}) {
    WriteGames(games);
    WriteUsers(users);
    {
      platform::RecordFile f = platform::RecordFile::Open("vorlstat.dat", data::kGameRecordSize);
      removal::RemoveGameRecord(cs, f, n);
    }
    // A number that names no game changes neither file.
    if (n >= 0 && n < 4) removal::RemoveGameFromUsers(cs, n);
    // Kept in memory because both files are rewritten below for the second run.
    const std::string want_games = dir.Read("vorlstat.dat");
    const std::string want_users = dir.Read("vorluser.dat");

    WriteGames(games);
    WriteUsers(users);
    {
      // The game file comes before the user file, the order RemoveGameFromUsers also keeps.
      data::SharedRecordFile g(cs,
                               platform::RecordFile::Open("vorlstat.dat", data::kGameRecordSize));
      data::SharedRecordFile u(cs,
                               platform::RecordFile::Open("vorluser.dat", data::kUserRecordSize));
      removal::RemoveGameFromFiles(g, u, n);
    }
    EXPECT_EQ(dir.Read("vorlstat.dat"), want_games) << "game " << n;
    EXPECT_EQ(dir.Read("vorluser.dat"), want_users) << "game " << n;
  }
}

TEST_F(ResultsTest, RemoveGameFromUsersNeedsTheUserFile) {
  // The end of the program arrives as an exception, so the test process itself goes on.
  EXPECT_THROW(removal::RemoveGameFromUsers(cs, 0), platform::ProgramEnd);
}

}  // namespace
}  // namespace vorlan::testing
