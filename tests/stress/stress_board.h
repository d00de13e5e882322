// A board under load: many nodes of the door on one data directory, each calling in turn for one
// caller who follows a script, some calls cut off with SIGKILL, and afterwards the checks that
// the shared files kept everything whole.
//
// Each node runs in a process of its own (forked before any door starts), which calls the door
// again and again in a pseudo-terminal until its caller has played his games, and writes what
// happened to a small report file. The parent waits for every node and then reads the reports
// and the data files.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "harness.h"

namespace vorlan::stress {

using Millis = std::chrono::milliseconds;

struct StressPlan {
  int doors = 8;
  int choices_per_caller = 3;  // menu choices each caller plays to their end
  // Whether the callers also play each other (S, C and L) besides the computer (P).
  bool caller_games = false;
  int turns_per_game = 2;  // line 2 of the configuration
  // The chance that the door is killed at any one point where a caller waits or types.
  double kill_chance = 0.0;
  Millis max_key_pause{25};  // a random pause of up to this before each key
  Millis expect_timeout{30000};
  Millis run_timeout{120000};  // for the whole board
  uint32_t seed = 1;
};

// What happened to one node's caller, over all his calls.
struct NodeReport {
  std::string caller;
  int calls = 0;
  int kills = 0;
  int choices = 0;        // menu choices played to their end
  int games_started = 0;  // P typed at the menu
  int games_completed = 0;
  int caller_games_started = 0;  // S answered to its end
  int turns_completed = 0;       // turns against another caller, C or L
  int caller_games_ended = 0;    // turns that ended the game
  int points = 0;                // of the completed games and turns
  // Points of games cut off while their result was being stored: each may or may not count.
  std::vector<int> maybe_points;
  bool enrolled = false;  // reached the main menu at least once
  int waiting_lines = 0;
  int give_ups = 0;
  std::vector<std::string> faults;
};

// One call in progress: the door for one caller, with the helpers a script types and waits with.
class Call {
 public:
  Call(e2e::DoorProcess& door, const StressPlan& plan, std::mt19937& rng, NodeReport& report)
      : door_(door), plan_(plan), rng_(rng), report_(report) {}

  e2e::DoorProcess& Door() { return door_; }
  std::mt19937& Rng() { return rng_; }
  NodeReport& Report() { return report_; }
  bool Ended() const { return ended_; }

  // Types one key after a random pause.
  void Key(char key);
  // Waits for text on the screen; false (and the call ended) when it never comes. `pending` is
  // the points of a game whose result the door is storing meanwhile.
  bool Expect(const std::string& text, int pending = -1);
  // Waits for the first of several texts; its index, or -1 (and the call ended). With `since`
  // the texts are looked for in what the door wrote from that point of its output on, for
  // messages that another screen may replace at once.
  int ExpectAny(const std::vector<std::string>& texts, int pending = -1,
                std::size_t since = std::string::npos);
  bool Shows(const std::string& text) const;
  // Waits for the main menu drawn anew after the last key typed.
  bool ExpectMenu(int pending = -1);
  // Where the door's output stood when the last key was typed.
  std::size_t LastKeyAt() const { return last_key_at_; }
  // A point where the door may be killed: false when it was.
  bool MayKill(int pending = -1);
  // Draws whether to kill the door at a point of the script's own choosing.
  bool KillNow() const;
  // Kills the door after a random moment of at most `within` while its output is read.
  void KillWithin(Millis within, int pending = -1);

 private:
  void EndAfterFailure(const std::string& what);
  e2e::DoorProcess& door_;
  const StressPlan& plan_;
  std::mt19937& rng_;
  NodeReport& report_;
  bool ended_ = false;
  std::size_t last_key_at_ = 0;
};

// What a caller does at the main menu: one choice played to its end, leaving the door at the
// menu again, or the call ended (killed, or the door gave up). New kinds of caller (two-player
// games) are further scripts.
class CallerScript {
 public:
  virtual ~CallerScript() = default;
  virtual void PlayOne(Call& call) = 0;
};

// Games against the computer: P, the dictionary's one word guessed letter by letter with a few
// misses among the letters, both pauses answered.
class ComputerGames : public CallerScript {
 public:
  explicit ComputerGames(std::string word) : word_(std::move(word)) {}
  void PlayOne(Call& call) override;

 protected:
  // Guesses the word once the letters are offered; its points, or -1 when the call ended.
  int GuessWord(Call& call);
  std::string word_;
};

// Callers playing each other as well: at each menu the caller plays one of his games whose turn
// it is (L), accepts an open game (C), starts one (S) or plays the computer (P). Every next word
// is the computer's pick.
class MixedGames : public ComputerGames {
 public:
  using ComputerGames::ComputerGames;
  void PlayOne(Call& call) override;

 private:
  void Start(Call& call);
  // C or L: the first listed game played, the next word picked.
  void PlayTurn(Call& call, char choice);
};

// The installation every node shares, and the checks made on it afterwards.
class Board {
 public:
  explicit Board(const StressPlan& plan);
  const std::filesystem::path& Dir() const { return inst_.Dir(); }

  // Runs every node to its end; one report per node, in node order.
  std::vector<NodeReport> Run(const std::function<std::unique_ptr<CallerScript>()>& script);

  // Every broken invariant of the data files and the bulletins, given the nodes' reports.
  std::vector<std::string> CheckFiles(const std::vector<NodeReport>& reports) const;

  static std::string CallerName(int node);  // as the door upper-cases it
  static constexpr const char* kWord = "ZEBRA";

 private:
  void RunNode(int node, CallerScript& script, NodeReport& report) const;
  e2e::Installation inst_;
  StressPlan plan_;
};

// The board's figures in one line, for the test's output.
std::string Summary(const std::vector<NodeReport>& reports);

}  // namespace vorlan::stress
