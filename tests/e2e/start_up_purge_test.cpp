// The purge at the start of a call: a user who stopped calling goes with his games, a game nobody
// plays goes, and the caller's menu and games file follow the renumbered game file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"
#include "door_fixture.h"
#include "support/record_bytes.h"
#include "support/results_fixture.h"

namespace vorlan::e2e {
namespace {

using vorlan::testing::Bytes;

data::UserRecord Stored(const std::string& name, const std::string& date, int16_t day,
                        const std::vector<int32_t>& games) {
  data::UserRecord u = vorlan::testing::User(name, 0, 0, games);
  u.LastCallDate = date;
  u.LastCallDay = day;
  return u;
}

data::GameRecord Game(const std::string& one, const std::string& two, const std::string& date,
                      int16_t day, const std::string& for_two) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneDate = date;
  g.PlayerOneDay = day;
  g.PlayerOneWords = 1;
  g.WordForTwo.Word = for_two;
  return g;
}

TEST(StartUpPurge, AnInactiveUserAndAnInactiveGameGoAndTheCallersMenuFollows) {
  Installation inst;
  inst.WriteConfig();  // users and games are kept 14 days
  inst.WriteDropFile(Caller("Ann", "Lee"));

  const data::GameRecord with_old = Game("OLD TIMER", "ANN LEE", "12/20/26", 354, "");
  const data::GameRecord stale = Game("CAROL KING", "BOB SMITH", "11/01/26", 305, "");
  const data::GameRecord anns_turn = Game("BOB SMITH", "ANN LEE", "12/21/26", 355, "WORD");
  const data::GameRecord old_open = Game("OLD TIMER", "", "12/19/26", 353, "APPLE");
  inst.WriteFile("vorlstat.dat", Bytes({with_old, stale, anns_turn, old_open}));
  inst.WriteFile("vorluser.dat", Bytes({Stored("ANN LEE", "12/20/26", 354, {0, 2}),
                                        Stored("OLD TIMER", "12/01/25", 335, {0, 3}),
                                        Stored("CAROL KING", "12/18/26", 352, {1}),
                                        Stored("BOB SMITH", "12/21/26", 355, {1, 2})}));

  DoorProcess door(inst, StillClock());
  ASSERT_TRUE(door.WaitForText("[Q]uit", 10s));
  // Ann's one game left is her turn, and nobody else's open game remains.
  EXPECT_EQ(door.Row(kMenuFirstRow).substr(0, 53),
            "Would you like to P[L]ay game(s) you're involved in, ");
  door.Type("Q");
  EXPECT_EQ(door.WaitForExit(), 0);

  EXPECT_EQ(ReadFile(inst.Dir() / "vorlstat.dat"), Bytes({anns_turn}));
  EXPECT_EQ(
      ReadFile(inst.Dir() / "vorluser.dat"),
      Bytes({Stored("ANN LEE", "12/22/26", 356, {0}), Stored("CAROL KING", "12/18/26", 352, {}),
             Stored("BOB SMITH", "12/21/26", 355, {0})}));
  // Her games file lists the game under its new number.
  const std::string games_file = ReadFile(inst.Dir() / "ANNLEE.SCO");
  EXPECT_NE(games_file.find("BOB SMITH"), std::string::npos);
  EXPECT_EQ(games_file.find("OLD TIMER"), std::string::npos);
}

}  // namespace
}  // namespace vorlan::e2e
