// Times the start-up purge on a generated board in the current directory, for the benchmark
// script: `vorlan_bench_purge USERS ROUNDS` prints the median milliseconds of copying the user
// and game files once (the baseline) and of purging them, each round on fresh files.
//
// Every tenth user last called more than a year ago and goes with his games; the 75 games are
// each between two users, and every fifteenth has not been played for a month.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "call/call_state.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "doorkit/serial/caller_port.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "upkeep/purge.h"

namespace {

constexpr int kGames = 75;

// Drops all output and never offers a key, so the timed purge spends nothing on drawing.
class NullConsole : public vorlan::platform::Console {
 public:
  void Write(std::string_view) override {}
  void DrawStatusLine(int, const std::vector<vorlan::platform::StatusCell>&) override {}
  bool KeyWaiting() override { return false; }
  uint8_t ReadKey() override { return 0; }
  void WaitForInput(int, int) override {}
};

// Returns the user file's bytes and puts the game file's into games. The contents depend only on
// the user count, so runs with equal arguments work on equal data.
std::string Board(int users, std::string& games) {
  std::string out;
  std::vector<vorlan::data::UserRecord> records(static_cast<std::size_t>(users));
  for (int u = 0; u < users; ++u) {
    auto& r = records[static_cast<std::size_t>(u)];
    r.UserName = "CALLER NUMBER " + std::to_string(u);
    // Users 3, 13, 23 and so on are the long-absent ones; the others called two days before the
    // date main sets.
    const bool gone = u % 10 == 3;
    r.LastCallDate = gone ? "01/01/25" : "12/20/26";
    r.LastCallDay = static_cast<int16_t>(gone ? 1 : 354);
    r.TotalPoints = static_cast<int16_t>(u % 1000);
  }
  games.clear();
  for (int g = 0; g < kGames; ++g) {
    vorlan::data::GameRecord game;
    // The multipliers spread the games over the users: game 0 pairs users 0 and 1, game 1 pairs 37
    // and 54 on a board of 55 or more.
    const int one = (g * 37) % users;
    const int two = (g * 53 + 1) % users;
    game.PlayerOne = records[static_cast<std::size_t>(one)].UserName;
    game.PlayerTwo = records[static_cast<std::size_t>(two)].UserName;
    // Games 7, 22, 37, 52 and 67 were last played on day 324, which is 32 days before day 356 and
    // past the 14 days kept.
    game.PlayerOneDate = g % 15 == 7 ? "11/20/26" : "12/21/26";
    game.PlayerOneDay = static_cast<int16_t>(g % 15 == 7 ? 324 : 355);
    for (int player : {one, two}) {
      auto& r = records[static_cast<std::size_t>(player)];
      // Links the user back to the game by its record position, counted from 0. With two users
      // each one is in all 75 games and fills the list exactly; the test stops it growing further.
      if (r.GameCount < 75) r.GameSlots[static_cast<std::size_t>(r.GameCount++)] = g;
    }
    const auto bytes = vorlan::data::EncodeGameRecord(game);
    games.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Users are encoded only now, because the loop above was still adding to their game lists.
  for (const auto& r : records) {
    const auto bytes = vorlan::data::EncodeUserRecord(r);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return out;
}

// Ends the run on a failed or short write, since timings on a partial file would mean nothing.
void WriteWhole(const char* name, const std::string& bytes) {
  FILE* f = std::fopen(name, "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::exit(1);
  std::fclose(f);
}

// The baseline: what `cp` does, 64 KiB at a time.
void Copy(const char* from, const char* to) {
  const int in = ::open(from, O_RDONLY);
  const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buffer(std::size_t{64} * 1024);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n <= 0) break;
    // A short write also ends the run, so a partial copy never counts as a baseline.
    if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) std::exit(1);
  }
  ::close(in);
  ::close(out);
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy, leaving the caller's list in order. An even count gives the upper middle
// value: of four, the third. The list must not be empty, which main ensures with at least one
// round.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  // atoi gives 0 for text that is not a number, so the lower bounds also cover bad arguments. Two
  // users are the fewest that let a game have two different players.
  const int users = std::max(2, std::atoi(argv[1]));
  const int rounds = std::max(1, std::atoi(argv[2]));
  std::string games;
  const std::string user_bytes = Board(users, games);

  NullConsole console;
  vorlan::doorkit::NoCallerPort port;
  vorlan::platform::SystemClock clock;
  std::vector<double> copies;
  std::vector<double> purges;
  std::size_t users_left = 0;
  for (int round = 0; round < rounds; ++round) {
    // The purge changes these files, so each round writes them anew, outside both timed spans.
    WriteWhole("vorluser.dat", user_bytes);
    WriteWhole("vorlstat.dat", games);
    auto start = std::chrono::steady_clock::now();
    Copy("vorluser.dat", "copy-of-users");
    Copy("vorlstat.dat", "copy-of-games");
    copies.push_back(Ms(std::chrono::steady_clock::now() - start));

    // A new state each round, so nothing carries over from the previous purge.
    vorlan::call::CallState cs(console, port, clock);
    // A fixed date rather than the clock's, to keep the ages in Board's data the same whenever the
    // benchmark runs.
    cs.Today = {"12/22/26", 356};
    cs.Settings.DaysKeepUsers = 14;
    cs.Settings.DaysKeepGames = 14;
    cs.LockingOn = true;
    start = std::chrono::steady_clock::now();
    vorlan::upkeep::PurgeInactive(cs);
    purges.push_back(Ms(std::chrono::steady_clock::now() - start));

    FILE* f = std::fopen("vorluser.dat", "rb");
    std::fseek(f, 0, SEEK_END);
    // The file's length divided by the record size gives the users remaining; the last round's
    // figure is printed.
    users_left = static_cast<std::size_t>(std::ftell(f)) / vorlan::data::kUserRecordSize;
    std::fclose(f);
  }
  std::printf("%.3f %.3f %zu\n", Median(copies), Median(purges), users_left);
  return 0;
}
