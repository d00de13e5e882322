// Kills at every moment of a change that spans many records: the door is killed with SIGKILL at
// each millisecond offset after the last key of a game's final turn (its end touches the game
// file, a few thousand users' lists, the winner's points and wins and the winners' circle), and at
// each offset after its start while the start-up purge removes many users and games. Right after
// the kill the files must be whole and either as before, as after, or waiting for their intent
// record; after the next start of a door for another caller they must be exactly as before or as
// after.
//
// VORLAN_KILL_FULL=1 runs every offset until the change is always complete (make stress); without
// it a few offsets spread over the same span are run (make test). VORLAN_KILL_DOOR=path kills
// another build of the door.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"
#include "door_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {
namespace {

namespace fs = std::filesystem;
using vorlan::testing::Bytes;

constexpr int kOtherUsers = 3000;
constexpr int kGames = 75;
constexpr const char* kMenuShown = "[H]elp, or [Q]uit";
constexpr const char* kIntent = "vorlan.jnl";

bool FullRun() {
  const char* full = std::getenv("VORLAN_KILL_FULL");
  return full != nullptr && std::string(full) == "1";
}

// The files a change may touch, as bytes; the user file without the records of `skip` (a caller
// enrolled or written back by the node that starts afterwards).
struct Files {
  std::string games;
  std::vector<std::string> users;
  std::string winners;
  bool operator==(const Files&) const = default;
};

Files Read(const fs::path& dir, const std::vector<std::string>& skip) {
  Files f;
  f.games = ReadFile(dir / "vorlstat.dat");
  const std::string users = ReadFile(dir / "vorluser.dat");
  for (std::size_t at = 0; at + data::kUserRecordSize <= users.size();
       at += data::kUserRecordSize) {
    const std::string record = users.substr(at, data::kUserRecordSize);
    const data::UserRecord u =
        data::DecodeUserRecord(reinterpret_cast<const uint8_t*>(record.data()));
    bool skipped = false;
    for (const auto& name : skip) skipped = skipped || u.UserName == name;
    if (!skipped) f.users.push_back(record);
  }
  f.winners = ReadFile(dir / "winners.bul");
  return f;
}

// Whole records in both data files.
::testing::AssertionResult Whole(const fs::path& dir) {
  const auto users = fs::file_size(dir / "vorluser.dat");
  const auto games = fs::file_size(dir / "vorlstat.dat");
  if (users % data::kUserRecordSize != 0) return ::testing::AssertionFailure() << "torn user file";
  if (games % data::kGameRecordSize != 0) return ::testing::AssertionFailure() << "torn game file";
  return ::testing::AssertionSuccess();
}

data::UserRecord Member(const std::string& name, std::vector<int32_t> games, bool active = true) {
  data::UserRecord u;
  u.UserName = name;
  u.LastCallDate = active ? "12/21/26" : "10/01/26";
  u.LastCallDay = active ? 355 : 274;
  for (std::size_t i = 0; i < games.size(); ++i) u.GameSlots[i] = games[i];
  u.GameCount = static_cast<int16_t>(games.size());
  u.TotalPoints = 50;
  return u;
}

data::GameRecord Game(const std::string& one, const std::string& two, bool active = true) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneDate = active ? "12/21/26" : "10/01/26";
  g.PlayerOneDay = active ? 355 : 274;
  g.PlayerTwoDate = g.PlayerOneDate;
  g.PlayerTwoDay = g.PlayerOneDay;
  g.PlayerOneWords = 1;
  g.PlayerTwoWords = 1;
  g.PlayerOneScore = 50;
  g.PlayerTwoScore = 40;
  g.WordForTwo = {"ZEBRA", "A striped horse"};
  return g;
}

std::string Other(int i) {
  return "PLAYER " + std::to_string(i);
}

// What the runs came to, for the test's output.
struct Outcomes {
  std::map<std::string, int> after_kill;
  std::map<std::string, int> after_next_start;
  int runs = 0;
  int last_offset = 0;
};

void Print(const std::string& what, const Outcomes& o) {
  std::cout << what << ": " << o.runs << " runs, offsets 0.." << o.last_offset << " ms; right after"
            << " the kill:";
  for (const auto& [k, n] : o.after_kill) std::cout << " " << k << " " << n;
  std::cout << "; after the next start:";
  for (const auto& [k, n] : o.after_next_start) std::cout << " " << k << " " << n;
  std::cout << std::endl;
}

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGallows(inst);
    config.Line(2) = "1";
    inst.WriteConfig(config);
  }

  // The door for a caller, started on node 1 with locking.
  std::unique_ptr<DoorProcess> Start(const std::string& first, const std::string& last) {
    inst.WriteDropFile(Caller(first, last));
    DoorOptions options = StillClock();
    options.args = {"NODE"};
    if (const char* door = std::getenv("VORLAN_KILL_DOOR")) options.binary = door;
    return std::make_unique<DoorProcess>(inst, options);
  }

  // Starts a door for a caller nobody knows, lets it reach the menu and quit.
  void NextStart() {
    auto d = Start("Zed", "Next");
    ASSERT_TRUE(d->WaitForText(kMenuShown, 20s));
    d->Type("Q");
    EXPECT_EQ(d->WaitForExit(10s), 0);
  }

  static void Kill(DoorProcess& d, int offset_ms) {
    if (offset_ms > 0) std::this_thread::sleep_for(Millis(offset_ms));
    ::kill(d.Pid(), SIGKILL);
    d.WaitForExit(10s);
  }

  // Runs `one(offset)` for every offset (in the short form about eight offsets over `span_ms`,
  // the time the change was seen to take) until a few runs in a row found the change complete
  // before the kill.
  void EveryOffset(Outcomes& o, int span_ms, const std::function<bool(int)>& one) {
    const int step = FullRun() ? 1 : std::max(1, span_ms / 8);
    const int limit = 4 * span_ms + 200;
    const int needed = FullRun() ? 8 : 2;
    int complete_in_a_row = 0;
    for (int offset = 0; offset <= limit && complete_in_a_row < needed; offset += step) {
      ++o.runs;
      o.last_offset = offset;
      complete_in_a_row = one(offset) ? complete_in_a_row + 1 : 0;
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GE(complete_in_a_row, needed) << "the change never completed before the kill";
  }

  // Right after a kill: both data files whole, and as `before` the change, as `after` it, or with
  // its intent record waiting ("pending"); anything else is "broken". Counts the kind in `o`.
  std::string AfterKill(Outcomes& o, const std::vector<std::string>& skip, const Files& before,
                        const Files& after, int offset) {
    EXPECT_TRUE(Whole(inst.Dir())) << "offset " << offset;
    const Files now = Read(inst.Dir(), skip);
    const char* kind = fs::exists(inst.Dir() / kIntent) ? "pending"
                       : now == before                  ? "before"
                       : now == after                   ? "after"
                                                        : "broken";
    ++o.after_kill[kind];
    EXPECT_STRNE(kind, "broken") << "offset " << offset;
    return kind;
  }

  Installation inst;
  Config config;
};

// The final turn of ANN LEE's game against BOB SMITH (game 0), among 74 other games that every
// one of 3,000 other users lists.
void WriteGameEndBoard(Installation& inst) {
  std::vector<data::GameRecord> games;
  data::GameRecord last = Game("ANN LEE", "BOB SMITH");
  last.WordForTwo = {};
  last.WordForOne = {"ZEBRA", "A striped horse"};
  games.push_back(last);
  for (int g = 1; g < kGames; ++g) games.push_back(Game(Other(g), Other(g + 1)));
  std::vector<data::UserRecord> users{Member("ANN LEE", {0}), Member("BOB SMITH", {0, 3})};
  for (int i = 0; i < kOtherUsers; ++i) {
    users.push_back(Member(Other(i), {1 + i % (kGames - 1), 1 + (i * 7) % (kGames - 1)}));
  }
  inst.WriteFile("vorlstat.dat", Bytes(games));
  inst.WriteFile("vorluser.dat", Bytes(users));
}

TEST_F(KillTest, AKillDuringAGameEndLosesNoPointsWinRowOrList) {
  const std::vector<std::string> skip{"ZED NEXT"};
  // Plays up to the last key of the final turn, with the files noted just before it.
  auto to_last_key = [&](Files& before) {
    WriteGameEndBoard(inst);
    fs::remove(inst.Dir() / "winners.bul");
    auto d = Start("Ann", "Lee");
    EXPECT_TRUE(d->WaitForText(kMenuShown, 20s));
    d->Type("L");
    EXPECT_TRUE(d->WaitForText("Game #1 1:ANN LEE 2:BOB SMITH"));
    d->Type("1\r");
    EXPECT_TRUE(d->WaitForText("Available letters are - "));
    d->Type("ZEBRA");
    EXPECT_TRUE(d->WaitForText("You just gained"));
    d->Type("C");
    EXPECT_TRUE(d->WaitForText("The definition of ZEBRA"));
    EXPECT_TRUE(d->WaitForText("(C)ontinue"));
    before = Read(inst.Dir(), skip);
    return d;
  };

  // The whole result, from a run left to finish.
  Files before;
  Files after;
  int span_ms = 0;
  {
    auto d = to_last_key(before);
    const auto start = std::chrono::steady_clock::now();
    d->Type("C");
    ASSERT_TRUE(d->WaitForText("Congradulations ANN LEE you just beat"));
    span_ms = static_cast<int>(
        std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start).count());
    after = Read(inst.Dir(), skip);
    ASSERT_NE(before, after);
    ASSERT_TRUE(after.games.size() == (kGames - 1) * data::kGameRecordSize);
  }

  Outcomes o;
  EveryOffset(o, span_ms, [&](int offset) {
    Files seen_before;
    auto d = to_last_key(seen_before);
    if (::testing::Test::HasFailure()) return false;
    EXPECT_EQ(seen_before, before);
    d->Type("C");
    Kill(*d, offset);

    const std::string kind = AfterKill(o, skip, before, after, offset);

    NextStart();
    const Files later = Read(inst.Dir(), skip);
    EXPECT_FALSE(fs::exists(inst.Dir() / kIntent)) << "offset " << offset;
    const char* settled = later == before ? "before" : later == after ? "after" : "broken";
    ++o.after_next_start[settled];
    EXPECT_STRNE(settled, "broken") << "offset " << offset;
    return kind == "after";
  });
  Print("kills through a game's end", o);
}

// 1,500 of 3,000 users have been away too long, with the games they are in; the rest list games
// that move down.
void WritePurgeBoard(Installation& inst) {
  std::vector<data::GameRecord> games;
  for (int g = 0; g < kGames; ++g) games.push_back(Game(Other(g), Other(g + 1), g % 3 != 0));
  std::vector<data::UserRecord> users{Member("ANN LEE", {74})};
  for (int i = 0; i < kOtherUsers; ++i) {
    users.push_back(Member(Other(i), {i % kGames, (i * 7) % kGames}, i % 2 == 0));
  }
  inst.WriteFile("vorlstat.dat", Bytes(games));
  inst.WriteFile("vorluser.dat", Bytes(users));
}

TEST_F(KillTest, AKillDuringTheStartUpPurgeLeavesTheFilesBeforeOrAfterIt) {
  const std::vector<std::string> skip{"ZED NEXT", "ANN LEE"};
  WritePurgeBoard(inst);
  const Files before = Read(inst.Dir(), skip);
  Files after;
  int span_ms = 0;
  {
    const auto start = std::chrono::steady_clock::now();
    auto d = Start("Ann", "Lee");
    ASSERT_TRUE(d->WaitForText(kMenuShown, 20s));
    span_ms = static_cast<int>(
        std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start).count());
    after = Read(inst.Dir(), skip);
    ASSERT_LT(after.users.size(), before.users.size());
    d->Type("Q");
    d->WaitForExit(10s);
  }

  Outcomes o;
  EveryOffset(o, span_ms, [&](int offset) {
    WritePurgeBoard(inst);
    auto d = Start("Ann", "Lee");
    Kill(*d, offset);
    const std::string kind = AfterKill(o, skip, before, after, offset);

    // The next start completes or makes the purge: the files are as after it in every case.
    NextStart();
    EXPECT_FALSE(fs::exists(inst.Dir() / kIntent)) << "offset " << offset;
    const bool purged = Read(inst.Dir(), skip) == after;
    ++o.after_next_start[purged ? "after" : "broken"];
    EXPECT_TRUE(purged) << "offset " << offset;
    return kind == "after";
  });
  Print("kills through the start-up purge", o);
}

}  // namespace
}  // namespace vorlan::e2e
