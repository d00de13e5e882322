// The age rule, the purge's results on small files, and the purge against
// the one-removal-at-a-time algorithm on many random files.
#include "upkeep/purge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/record_chunks.h"
#include "data/record_codec.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "removal/remove_game.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

// Every fixture date below is measured from this day. Day 356 and the year digits "26" are what
// DateAge reads, so a fixture's day number must agree with the age it is meant to have.
const data::CallDate kToday = {"12/22/26", 356};

TEST(DateAgeTest, CountsFromTheDayOfTheYearAndAYearBackWhenTheYearDigitsDiffer) {
  struct Case {
    const char* what;
    data::CallDate today;
    const char* date;
    int16_t day;
    int32_t age;
  };
  // The arithmetic behind the less obvious rows: the previous year gives 10 - 350 + 365 = 25; two
  // years back gives 5 - 335 + 365 = 35, because differing year digits add one year only; the
  // empty date has no year digits to match, so it gives 356 - 0 + 365 = 721.
  const Case cases[] = {
      {"today", kToday, "12/22/26", 356, 0},
      {"yesterday", kToday, "12/21/26", 355, 1},
      {"previous year", {"01/10/27", 10}, "12/16/26", 350, 25},
      {"two years back counts as one", {"01/05/27", 5}, "12/01/25", 335, 35},
      {"same day a year ago", kToday, "12/22/25", 356, 365},
      {"later this year is negative", {"06/01/26", 152}, "06/11/26", 162, -10},
      {"an empty date is never this year", kToday, "", 0, 721},
  };
  for (const Case& c : cases) EXPECT_EQ(upkeep::DateAge(c.date, c.day, c.today), c.age) << c.what;
}

class InactivityTest : public ResultsTest {
 protected:
  InactivityTest() { cs.Today = kToday; }
};

TEST_F(InactivityTest, AUserGoesOnlyWhenOlderThanTheDaysKept) {
  struct Case {
    uint8_t keep;
    const char* date;
    int16_t day;
    bool inactive;
  };
  // The limit itself is kept, since the test is "more than": with 14 days kept, day 342 is 14 days
  // old and stays, and day 341 is 15 days old and goes. Day 364 has age -8 and so can't exceed any
  // limit. The last row uses the largest value a uint8_t holds, and an age of 365 still exceeds
  // it.
  const Case cases[] = {
      {0, "12/22/26", 356, false}, {0, "12/21/26", 355, true},   {14, "12/08/26", 342, false},
      {14, "12/07/26", 341, true}, {14, "12/30/26", 364, false}, {255, "12/22/25", 356, true},
  };
  for (const Case& c : cases) {
    cs.Settings.DaysKeepUsers = c.keep;
    // The braces turn the uint8_t into an int, as a stream would print it as a character.
    EXPECT_EQ(upkeep::UserIsInactive(c.date, c.day, cs), c.inactive)
        << c.date << " keep " << int{c.keep};
  }
}

TEST_F(InactivityTest, AGameIsJudgedByTheMoreRecentOfItsDates) {
  cs.Settings.DaysKeepGames = 10;
  struct Case {
    const char* what;
    data::GameDates dates;
    bool inactive;
  };
  // With 10 days kept, the smaller age decides. Player one's 12/30/25 is 356 - 364 + 365 = 357
  // days old, so with player two at 2 days the game stays, and with player two at 21 days it goes.
  // With two empty dates no age is ever set, and the game is kept.
  const Case cases[] = {
      {"player two not yet played: player one alone", {"12/01/26", 335, "", 0}, true},
      {"player one recent", {"12/20/26", 354, "", 0}, false},
      {"player two played this year", {"12/30/25", 364, "12/20/26", 354}, false},
      {"both old", {"12/30/25", 364, "12/01/26", 335}, true},
      {"exactly the days kept", {"12/12/26", 346, "", 0}, false},
      {"no date at all", {"", 0, "", 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(upkeep::GameIsInactive(c.dates, cs), c.inactive) << c.what;
}

// ---- purging small files ----

data::UserRecord Caller(const std::string& name, const std::string& date, int16_t day,
                        std::vector<int32_t> games = {}) {
  data::UserRecord u = User(name, 0, 0, std::move(games));
  u.LastCallDate = date;
  u.LastCallDay = day;
  return u;
}

// Only player one gets a date, so the age of the game rests on that one turn. The names double as
// labels that show which records survived a purge.
data::GameRecord Played(const std::string& one, const std::string& two, const std::string& date,
                        int16_t day) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneDate = date;
  g.PlayerOneDay = day;
  return g;
}

// Both limits are 30 days, so a fixture dated today or 12/20/26 stays and one from early November
// or before goes. LockingOn is left alone here; tests that need locks set it themselves.
class PurgeTest : public ResultsTest {
 protected:
  PurgeTest() {
    cs.Today = kToday;
    cs.Settings.DaysKeepUsers = 30;
    cs.Settings.DaysKeepGames = 30;
  }
  // Game k is played by `player` today; its name tells which game it is.
  static data::GameRecord Recent(int k) {
    // At age 0 such a game is never inactive, so it can leave the file only through the list of a
    // departing user.
    return Played("G" + std::to_string(k), "", "12/22/26", 356);
  }
  static std::vector<data::GameRecord> RecentGames(int n) {
    std::vector<data::GameRecord> games;
    for (int k = 0; k < n; ++k) games.push_back(Recent(k));
    return games;
  }
};

TEST_F(PurgeTest, ADepartingUserTakesExactlyHisGamesAndTheOthersAreRenumbered) {
  WriteGames(RecentGames(7));
  // OLD is 356 - 274 = 82 days old and OLDER is 720, both past the 30 days kept. OLD's slots are
  // worked through in order: 5 goes first, and 2 lies below it and needs no renumbering before it
  // goes too.
  WriteUsers({Caller("OLD", "10/01/26", 274, {5, 2}), Caller("OLDER", "01/01/25", 1, {}),
              Caller("ANN", "12/20/26", 354, {1, 2, 6}), Caller("BOB", "12/20/26", 354, {5, 3})});
  cs.Door.Info.CallerName = "BOB";
  upkeep::PurgeInactive(cs);
  // BOB is record 3 at the start, and the two users before him go, so 3 - 2 = 1.
  EXPECT_EQ(cs.UserRecordNumber, 1);  // where the caller's look-up will find him
  // Two departing users in a row both go; games 2 and 5 go with the first.
  EXPECT_EQ(dir.Read("vorlstat.dat"),
            Bytes({Recent(0), Recent(1), Recent(3), Recent(4), Recent(6)}));
  // ANN's {1, 2, 6} loses 2, and 6 drops by the two games removed below it, giving {1, 4}. BOB's
  // {5, 3} loses 5, and 3 drops by one for game 2, giving {2}.
  EXPECT_EQ(dir.Read("vorluser.dat"),
            Bytes({Caller("ANN", "12/20/26", 354, {1, 4}), Caller("BOB", "12/20/26", 354, {2})}));
}

TEST_F(PurgeTest, InactiveGamesGoAfterTheUsersAndEveryListFollows) {
  // Game 1 is 354 days old and game 3 is 51, so both go although their players stay. Game 3 stands
  // at position 2 by the time it is removed, which is why PurgeInactive asks for PositionNow
  // rather than using the first position.
  WriteGames({Recent(0), Played("ANN", "BOB", "01/02/26", 2), Recent(2),
              Played("BOB", "", "11/01/26", 305), Recent(4)});
  WriteUsers({Caller("ANN", "12/20/26", 354, {4, 1, 0}), Caller("BOB", "12/20/26", 354, {3, 1})});
  upkeep::PurgeInactive(cs);
  EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes({Recent(0), Recent(2), Recent(4)}));
  // ANN's 4 has two removed games below it and becomes 2, her 1 goes and her 0 is untouched. Both
  // of BOB's games go, which leaves him an empty list rather than removing him.
  EXPECT_EQ(dir.Read("vorluser.dat"),
            Bytes({Caller("ANN", "12/20/26", 354, {2, 0}), Caller("BOB", "12/20/26", 354, {})}));
}

TEST_F(PurgeTest, ASlotThatNamesNoGameTakesNothingWithIt) {
  // -1 and 9 are what an interrupted purge or a lost game leave behind.
  WriteGames(RecentGames(3));
  // Of OLD's slots, -1 is negative and 9 is past the three games, so only 1 takes a game out.
  // ANN's 2 then becomes 1, and would have dropped further had either of the other slots counted
  // as a removal.
  WriteUsers({Caller("OLD", "01/01/25", 1, {-1, 9, 1}), Caller("ANN", "12/20/26", 354, {0, 2})});
  upkeep::PurgeInactive(cs);
  EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes({Recent(0), Recent(2)}));
  EXPECT_EQ(dir.Read("vorluser.dat"), Bytes({Caller("ANN", "12/20/26", 354, {0, 1})}));
}

TEST_F(PurgeTest, WithoutAUserFileNoGameGoesAndWithoutAGameFileAnEmptyOneIsMade) {
  // This game is 720 days old and would go if it were looked at. It stays because PurgeInactive
  // returns as soon as it finds no user file, before any game is judged.
  WriteGames({Played("ANN", "", "01/01/20", 1)});
  upkeep::PurgeInactive(cs);
  EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes({Played("ANN", "", "01/01/20", 1)}));
  EXPECT_FALSE(dir.Exists("vorluser.dat"));

  std::remove("vorlstat.dat");
  WriteUsers({Caller("ANN", "12/20/26", 354)});
  upkeep::PurgeInactive(cs);
  // The game file is opened before the user file is read, so it comes into being even though ANN
  // has no games and nothing is purged.
  EXPECT_EQ(dir.Read("vorlstat.dat"), "");
}

TEST_F(PurgeTest, NothingToPurgeLeavesBothFilesUntouched) {
  std::string users = Bytes({Caller("ANN", "12/20/26", 354, {0})});
  users[20] = 'x';  // a byte past the name's length: not significant, but kept
  // The trailing bytes don't make up a whole record. They survive because, with no user and no
  // game to take out, PurgeInactive returns before it rewrites either file.
  dir.Write("vorluser.dat", users + "partial");
  WriteGames(RecentGames(2));
  upkeep::PurgeInactive(cs);
  EXPECT_EQ(dir.Read("vorluser.dat"), users + "partial");
  EXPECT_EQ(dir.Read("vorlstat.dat"), Bytes(RecentGames(2)));
}

// A clock whose first delay runs `then`: what another node does while this
// one waits half a second for a lock.
class NodeClock : public FakeClock {
 public:
  void Delay(int ms) override {
    FakeClock::Delay(ms);
    // The exchange empties `then` before the call runs, so the action happens once and later
    // delays only pass fake time.
    if (then) std::exchange(then, nullptr)();
  }
  std::function<void()> then;
};

// The call state is built by hand instead of coming from the fixture, because the console and the
// state must both share the NodeClock that releases the lock.
TEST(PurgeLockTest, ANodeThatStartsWhileAnotherHoldsTheUserFileWaitsThenPurges) {
  TempDir dir;
  NodeClock clock;
  FakeConsole console{clock};
  FakePort port;
  call::CallState cs{console, port, clock};
  cs.Today = kToday;
  cs.Settings.DaysKeepUsers = 30;
  cs.LockingOn = true;
  dir.Write("vorluser.dat", Bytes({Caller("OLD", "01/01/25", 1), Caller("ANN", "12/20/26", 354)}));

  platform::RecordFile other = platform::RecordFile::Open("vorluser.dat", data::kUserRecordSize);
  // One byte is enough to hold up the purge, as its lock spans the whole file and overlaps this
  // one. The lock must be held before PurgeInactive starts, or no wait would take place and `then`
  // would not run.
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 1), platform::LockResult::Granted);
  clock.then = [&] { platform::UnlockRegion(other.Handle(), 0, 1); };
  upkeep::PurgeInactive(cs);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // output begins with the message and leaves open what follows.
  EXPECT_EQ(console.output.rfind("Waiting to access file 33\r\n", 0), 0u);
  EXPECT_EQ(dir.Read("vorluser.dat"), Bytes({Caller("ANN", "12/20/26", 354)}));
}

TEST_F(PurgeTest, RemoveUserRecordCompactsAFileOfAnyLength) {
  std::vector<data::UserRecord> users;
  for (int k = 0; k < 400; ++k) users.push_back(Caller("U" + std::to_string(k), "12/20/26", 354));
  WriteUsers(users);
  cs.LockingOn = true;
  platform::RecordFile file = platform::RecordFile::Open("vorluser.dat", data::kUserRecordSize);
  // The indexes apply to the file as it shrinks: 0 is the first of 400, 398 is then the last of
  // 399, and 150 lies in the middle of 398. With 397 left, 500 and -1 name no record and must
  // change nothing. The vector is cut in step to give the expected file.
  for (int32_t index : {0, 398, 150, 500, -1}) {
    upkeep::RemoveUserRecord(cs, file, index);
    if (index >= 0 && index < static_cast<int32_t>(users.size())) {
      users.erase(users.begin() + index);
    }
  }
  EXPECT_EQ(dir.Read("vorluser.dat"), Bytes(users));
}

// ---- against the one-removal-at-a-time algorithm ----

// The purge as a sequence of single removals: each departing user is cut out
// of the user file, then each of his games out of the game file and out of
// every list, his own later slots renumbered as he goes; then each inactive
// game in turn. A slot that names no game is passed over.
void PurgeOneAtATime(call::CallState& cs) {
  platform::RecordFile game_file = platform::RecordFile::OpenOrCreate(
      platform::FindOrNameHere(data::kGameFileName), data::kGameRecordSize);
  const std::string user_path = platform::FindFile(data::kUserFileName);
  if (user_path.empty()) return;
  platform::RecordFile user_file = platform::RecordFile::Open(user_path, data::kUserRecordSize);
  data::UserBytes ub{};
  // The count is read again on each pass because the file shrinks. `i` moves on only past a user
  // who stays, since after a removal the next record has moved into place `i`.
  for (int32_t i = 0; i <= user_file.RecordCount() - 1;) {
    user_file.Seek(i);
    user_file.Read(ub.data());
    data::UserRecord user = data::DecodeUserRecord(ub.data());
    if (!upkeep::UserIsInactive(user.LastCallDate, user.LastCallDay, cs)) {
      ++i;
      continue;
    }
    upkeep::RemoveUserRecord(cs, user_file, i);
    // The file is closed here and opened again after the loop, because RemoveGameFromUsers is
    // handed no user file and has to reach the lists by itself.
    user_file.Close();
    // A damaged count is brought into range: 80 is read as 75 slots and -2 as none.
    const auto count = static_cast<std::size_t>(std::clamp<int16_t>(user.GameCount, 0, 75));
    for (std::size_t j = 0; j < count; ++j) {
      const int32_t n = user.GameSlots[j];
      if (n < 0 || n >= game_file.RecordCount()) continue;
      removal::RemoveGameRecord(cs, game_file, n);
      removal::RemoveGameFromUsers(cs, n);
      // The user's record has already left the file, so his remaining slots exist only in this
      // copy and must be renumbered here: {2, 5} removes 2, and then 4. An equal number stays as
      // it is, so with {4, 4} the second slot takes out the game that has just moved down into 4.
      for (std::size_t k = j + 1; k < count; ++k) {
        if (user.GameSlots[k] > n) --user.GameSlots[k];
      }
    }
    user_file = platform::RecordFile::Open(user_path, data::kUserRecordSize);
  }
  user_file.Close();
  data::GameBytes gb{};
  for (int32_t i = 0; i <= game_file.RecordCount() - 1;) {
    game_file.Seek(i);
    game_file.Read(gb.data());
    // Age alone decides here. The league exception in PurgeInactive can't make the two differ on
    // these boards, as the random players' names hold no '@'.
    if (upkeep::GameIsInactive(data::StoredGameDates(gb.data()), cs)) {
      removal::RemoveGameRecord(cs, game_file, i);
      removal::RemoveGameFromUsers(cs, i);
    } else {
      ++i;
    }
  }
}

// Random files around the limits: users' last calls and games' turns a few
// days either side of the days kept, this year, last year and earlier; every
// game listed by both its players; now and then a list with a slot that
// names no game, the same game twice, a damaged count, garbage past a name's
// length, or a partial record at the end of a file.
struct RandomBoard {
  // The seed fixes every later draw, so a seed reported by a failing test builds the same board
  // again with the same standard library. Adding or reordering draws changes all boards.
  explicit RandomBoard(uint32_t seed) : rng(seed) {}

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  // The day is placed within three days of the limit and the year is drawn separately. With 10
  // days kept and an age of 13, the day is 343; with year "26" the date is 13 days old, and with
  // "25" or "21" it is 378.
  std::pair<std::string, int16_t> DateAround(int keep) {
    const int age = keep + Pick(-3, 3);
    int day = kToday.DayOfYear - age;
    std::string year = Chance(80) ? "26" : (Chance(50) ? "25" : "21");
    if (day < 1) {
      day += 365;
      year = "25";
    }
    if (Chance(5)) day = kToday.DayOfYear + Pick(1, 8);  // later this year
    // The month and day text can stay fixed, because DateAge reads only the year digits and the
    // day number.
    return {"12/01/" + year, static_cast<int16_t>(std::min(day, 365))};
  }

  void Make(call::CallState& cs, std::string& users_out, std::string& games_out,
            int most_users = 300) {
    cs.Settings.DaysKeepUsers = static_cast<uint8_t>(Pick(0, 40));
    cs.Settings.DaysKeepGames = static_cast<uint8_t>(Pick(0, 40));
    const int user_count = Pick(0, most_users);
    // A board with fewer than two users gets no games, which also keeps the draws of player one
    // below from an empty range.
    const int game_count = user_count < 2 ? 0 : Pick(0, most_users / 2);
    std::vector<data::UserRecord> users(static_cast<std::size_t>(user_count));
    for (int u = 0; u < user_count; ++u) {
      data::UserRecord& r = users[static_cast<std::size_t>(u)];
      r.UserName = "USER " + std::to_string(u);
      std::tie(r.LastCallDate, r.LastCallDay) = DateAround(cs.Settings.DaysKeepUsers);
      r.TotalPoints = static_cast<int16_t>(Pick(0, 500));
    }
    std::vector<data::GameRecord> games;
    for (int g = 0; g < game_count; ++g) {
      data::GameRecord game;
      const int one = Pick(0, user_count - 1);
      int two = Chance(70) ? Pick(0, user_count - 1) : -1;
      // A game drawn against oneself becomes a game without a second player, so that no list gets
      // the same game twice by accident; repeats are added on purpose further down.
      if (two == one) two = -1;
      game.PlayerOne = users[static_cast<std::size_t>(one)].UserName;
      std::tie(game.PlayerOneDate, game.PlayerOneDay) = DateAround(cs.Settings.DaysKeepGames);
      for (int player : {one, two}) {
        if (player < 0) continue;
        data::UserRecord& r = users[static_cast<std::size_t>(player)];
        // A full list takes no more games, so a game may be missing from the list of a player who
        // already has 75. The slot value is the game's position in the file.
        if (r.GameCount < 75) r.GameSlots[static_cast<std::size_t>(r.GameCount++)] = g;
      }
      if (two >= 0) {
        game.PlayerTwo = users[static_cast<std::size_t>(two)].UserName;
        // The other games with a second player keep his date empty, as when he has not yet taken a
        // turn, and are judged by player one alone.
        if (Chance(60)) {
          std::tie(game.PlayerTwoDate, game.PlayerTwoDay) = DateAround(cs.Settings.DaysKeepGames);
        }
      }
      games.push_back(game);
    }
    // The damage is done only after all games are dealt out, because dealing uses GameCount as the
    // index of the next free slot and a count of -2 or 80 would put it outside the list.
    for (data::UserRecord& r : users) {
      if (r.GameCount == 0 || !Chance(8)) continue;
      auto& slot = r.GameSlots[static_cast<std::size_t>(Pick(0, r.GameCount - 1))];
      switch (Pick(0, 3)) {
        case 0:
          slot = -1;
          break;
        case 1:
          // A draw of 0 gives the first number past the last game, the edge of the range check.
          slot = game_count + Pick(0, 5);
          break;
        case 2:
          // For example {4, 7, 9} may become {4, 4, 9}, the case ApplyTo has to work through one
          // removal at a time. When slot 0 itself is drawn the list stays as it was.
          slot = r.GameSlots[0];
          break;  // the same game twice
        default:
          r.GameCount = static_cast<int16_t>(Chance(50) ? 80 : -2);
          break;
      }
    }
    users_out = Bytes(users);
    for (int u = 0; u < user_count; ++u) {
      if (Chance(10)) users_out[static_cast<std::size_t>(u) * data::kUserRecordSize + 50] = '#';
    }
    games_out = Bytes(games);
    if (Chance(10)) users_out += "partial";
    if (Chance(10)) games_out += "partial";
  }

  std::mt19937 rng;
};

TEST_F(ResultsTest, PurgeLeavesTheFilesOfOneRemovalAtATime) {
  cs.Today = kToday;
  int users_removed = 0;
  int games_removed = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    RandomBoard board(seed);
    // Even seeds run with locking and odd seeds without, so both paths meet the same kinds of
    // board.
    cs.LockingOn = seed % 2 == 0;
    std::string users;
    std::string games;
    board.Make(cs, users, games);

    dir.Write("vorluser.dat", users);
    dir.Write("vorlstat.dat", games);
    PurgeOneAtATime(cs);
    const std::string want_users = dir.Read("vorluser.dat");
    const std::string want_games = dir.Read("vorlstat.dat");

    // The reference run has changed both files, so the same starting bytes are written again
    // before the real purge.
    dir.Write("vorluser.dat", users);
    dir.Write("vorlstat.dat", games);
    upkeep::PurgeInactive(cs);
    ASSERT_EQ(dir.Read("vorlstat.dat"), want_games) << "seed " << seed;
    ASSERT_EQ(dir.Read("vorluser.dat"), want_users) << "seed " << seed;

    // Dividing whole file sizes counts only full records; a lost "partial" tail is shorter than a
    // record and falls away in the division.
    users_removed += static_cast<int>((users.size() - want_users.size()) / data::kUserRecordSize);
    games_removed += static_cast<int>((games.size() - want_games.size()) / data::kGameRecordSize);
  }
  // The boards are not trivial: many users and games go over the run.
  EXPECT_GT(users_removed, 500);
  EXPECT_GT(games_removed, 500);
}

TEST_F(ResultsTest, APurgeOfAFileWalkedInSeveralRangesLeavesTheSameFiles) {
  // Random users with their games, spread among callers who stay (enough
  // of them for the first pass to share the file out in ranges), and the
  // caller far into the file.
  cs.Today = kToday;
  // The callers who stay fill about three ranges by themselves, so the counts ScanUsers finds in
  // each range have to be added up across ranges.
  const std::size_t filler = 3 * data::kRangeBytes / data::kUserRecordSize;
  for (uint32_t seed : {7u, 8u}) {
    RandomBoard board(seed);
    std::string random_users;
    std::string games;
    // The random part is held to 30 users because the reference goes through the large user file
    // again for each removed game.
    board.Make(cs, random_users, games, 30);
    // A partial tail is cut off here, as more records are put after the random ones and would
    // otherwise all be out of step.
    random_users.resize(random_users.size() / data::kUserRecordSize * data::kUserRecordSize);
    const std::size_t random_count = random_users.size() / data::kUserRecordSize;
    // Spacing is rounded up, so some random users may be left over: 100 callers and 30 random
    // users give a step of 4 and 25 places, and the other 5 are added after the loop. The lower
    // bound of 1 avoids dividing by zero on an empty board.
    const std::size_t every = filler / std::max<std::size_t>(random_count, 1) + 1;
    std::string users;
    std::size_t r = 0;
    for (std::size_t k = 0; k < filler; ++k) {
      if (r < random_count && k % every == 0) {
        users += random_users.substr(r++ * data::kUserRecordSize, data::kUserRecordSize);
      }
      // A last call dated today has age 0, which is not more than even a limit of 0 days, so these
      // users stay whatever limit the board drew.
      users += Bytes({Caller("STAYS " + std::to_string(k), kToday.DateText, kToday.DayOfYear)});
    }
    users += random_users.substr(r * data::kUserRecordSize);
    cs.Door.Info.CallerName = "STAYS " + std::to_string(filler - 2);

    dir.Write("vorluser.dat", users);
    dir.Write("vorlstat.dat", games);
    PurgeOneAtATime(cs);
    const std::string want_users = dir.Read("vorluser.dat");
    const std::string want_games = dir.Read("vorlstat.dat");
    int32_t want_at = -1;
    // The expected position is taken from the reference file, as the first record with the
    // caller's name; the byte offset divided by the record size gives its number.
    for (std::size_t at = 0; at < want_users.size(); at += data::kUserRecordSize) {
      if (data::HasUserName(reinterpret_cast<const uint8_t*>(want_users.data() + at),
                            cs.Door.Info.CallerName)) {
        want_at = static_cast<int32_t>(at / data::kUserRecordSize);
        break;
      }
    }
    ASSERT_GT(want_at, 0);
    // Without a departing user the caller would keep his place and the check of his new number
    // would show little.
    ASSERT_LT(want_users.size(), users.size()) << "seed " << seed << " removes nobody";

    dir.Write("vorluser.dat", users);
    dir.Write("vorlstat.dat", games);
    // Cleared so that the number of the previous seed can't pass for a result. As the expected
    // position is above 0, a purge that sets nothing fails the check.
    cs.UserRecordNumber = 0;
    upkeep::PurgeInactive(cs);
    ASSERT_EQ(dir.Read("vorlstat.dat"), want_games) << "seed " << seed;
    ASSERT_EQ(dir.Read("vorluser.dat"), want_users) << "seed " << seed;
    EXPECT_EQ(cs.UserRecordNumber, want_at) << "seed " << seed;
  }
}

}  // namespace
}  // namespace vorlan::testing
