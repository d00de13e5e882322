// Writing a game back where it lies now, after other nodes removed games, with the caller.
#include "data/game_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/record_bytes.h"

namespace vorlan::data {
namespace {

using testing::Bytes;

GameRecord Game(const std::string& one, const std::string& two, const std::string& word,
                int16_t score = 0) {
  GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.WordForTwo = {word, "A word"};
  g.PlayerTwoScore = score;
  return g;
}

// The end of a turn writes the game where it is now (or nowhere when it has gone) and the
// caller's record with the turn's points, in every case.
TEST(StoreTurnTest, WritesTheGameWhereItIsNowOrNowhereAndTheCallersPoints) {
  const GameRecord read = Game("ANN", "BOB", "APPLE");
  const GameRecord played = Game("ANN", "BOB", "", 9);
  const struct {
    const char* what;
    std::vector<GameRecord> file;
    int32_t hint;
    int32_t at;
    std::vector<GameRecord> after;
  } cases[] = {
      {"in place", {Game("CY", "", "KIWI"), read}, 1, 1, {Game("CY", "", "KIWI"), played}},
      {"moved down by a removal",
       {read, Game("DEE", "", "FIG")},
       1,
       0,
       {played, Game("DEE", "", "FIG")}},
      {"moved to the end", {Game("CY", "", "KIWI"), read}, 3, 1, {Game("CY", "", "KIWI"), played}},
      // Another game now at the old place is never written over.
      {"gone",
       {Game("CY", "", "KIWI"), Game("ANN", "BOB", "PEAR")},
       1,
       -1,
       {Game("CY", "", "KIWI"), Game("ANN", "BOB", "PEAR")}},
      {"empty file", {}, 0, -1, {}},
      // Same players and words, another state: a different game, left alone.
      {"a twin",
       {read, Game("ANN", "BOB", "APPLE", 5)},
       1,
       0,
       {played, Game("ANN", "BOB", "APPLE", 5)}},
  };
  for (bool locking : {false, true}) {
    for (const auto& c : cases) {
      testing::TempDir dir;
      testing::TestDoor t;
      CallRecords cs(t.clock);
      cs.LockingOn = locking;
      dir.Write("vorlstat.dat", Bytes(c.file));
      UserRecord bob;
      bob.UserName = "BOB";
      bob.TotalPoints = 3;
      dir.Write("vorluser.dat", Bytes(std::vector<UserRecord>{bob}));
      cs.CurrentUser = bob;
      cs.CurrentUser.TotalPoints = 12;
      EXPECT_EQ(StoreTurn(cs, c.hint, read, played), c.at) << c.what;
      EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes(c.after)) << c.what;
      bob.TotalPoints = 12;
      EXPECT_EQ(dir.Read("vorluser.dat"), Bytes(std::vector<UserRecord>{bob})) << c.what;
      EXPECT_FALSE(dir.Exists("vorlan.jnl"));
    }
  }
}

}  // namespace
}  // namespace vorlan::data
