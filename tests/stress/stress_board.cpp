// Many nodes at once on one data directory, and the checks of what they left behind.
#include "stress_board.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "door_fixture.h"

namespace vorlan::stress {

namespace fs = std::filesystem;

namespace {

// The offsets below fit together: the name's length byte at 11 plus 40 characters end at 52, 75
// slots of 4 bytes end at 352, and three 2-byte numbers at 352, 354 and 356 fill the record to
// 358. Changing one moves all that follow it.
constexpr std::size_t kUserRecord = 358;
constexpr std::size_t kGameRecord = 676;
constexpr std::size_t kWordRecord = 282;
constexpr std::size_t kNameAt = 11, kNameCapacity = 40;
constexpr std::size_t kSlotsAt = 52, kSlots = 75;
constexpr std::size_t kGameCountAt = 352, kWinsAt = 354, kPointsAt = 356;
constexpr int kGiveUpLines = 9;  // a door that saw this many waiting lines has given up
constexpr char kWaitingLine[] = "Waiting to access file";
constexpr char kMenu[] = "[Q]uit";

// Low byte first, then a cast to a signed 16-bit value, so the bytes FF FF read as -1. The record
// must reach at least to at + 1.
int Int16(const std::string& rec, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(rec[at]) |
                              (static_cast<uint8_t>(rec[at + 1]) << 8));
}

// The longest run of waiting lines one after the other: nine, and the door has given up.
int LongestWait(const std::string& raw) {
  // Only lines closed by CR LF count, and any other line sets the run back to 0, so waits spread
  // over a long call do not add up to a give-up.
  int longest = 0, run = 0;
  std::size_t at = 0;
  for (auto end = raw.find("\r\n"); end != std::string::npos; end = raw.find("\r\n", at)) {
    // Compares just the start of the line, so whatever follows the waiting text does not matter.
    // The -1 leaves out the literal's closing null.
    run = raw.compare(at, sizeof kWaitingLine - 1, kWaitingLine) == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
    at = end + 2;
  }
  return longest;
}

// The door's output as text, its escape sequences left out, the end of it when it is long.
std::string AsText(const std::string& raw) {
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Skips from the escape character up to the first letter, which closes the sequence: in
    // ESC[1;31mHi the inner loop stops before the m and only Hi is kept.
    if (raw[i] == '\x1b') {
      while (i + 1 < raw.size() && !std::isalpha(static_cast<unsigned char>(raw[i + 1]))) ++i;
      // Steps onto the closing letter, and the outer loop's own increment then moves past it.
      ++i;
    } else if (raw[i] != '\r') {
      text += raw[i];
    }
  }
  return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

// Reports hold one entry per line, so a fault with line breaks has to be folded. Otherwise
// ReadReport would take the first word of its second line for a key.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '|');
  return text;
}

// The drop file a DORINFO1.DEF board writes for a node: DORINFO1.DEF to DORINFO9.DEF, then
// DORINFOA.DEF for node 10 on to DORINFOZ.DEF for node 35.
std::string DropFileName(int node) {
  const char id = node <= 9 ? static_cast<char>('0' + node) : static_cast<char>('A' + node - 10);
  return std::string("DORINFO") + id + ".DEF";
}

// ---- reports, one small text file per node ----

void WriteReport(const fs::path& path, const NodeReport& r) {
  // Each line is a key, a space and a value. The keys must match those ReadReport tests for, since
  // it skips a key it does not know without a word.
  std::ofstream out(path);
  out << "caller " << r.caller << "\ncalls " << r.calls << "\nkills " << r.kills << "\nstarted "
      << r.games_started << "\ncompleted " << r.games_completed << "\nchoices " << r.choices
      << "\nstarts " << r.caller_games_started << "\nturns " << r.turns_completed << "\nended "
      << r.caller_games_ended << "\npoints " << r.points << "\nenrolled " << r.enrolled
      << "\nwaiting " << r.waiting_lines << "\ngiveups " << r.give_ups << "\n";
  for (int p : r.maybe_points) out << "maybe " << p << "\n";
  for (const auto& f : r.faults) out << "fault " << OneLine(f) << "\n";
}

// The order of the lines does not matter, and a count whose line is missing keeps its default. A
// node that was killed before it wrote its report comes back as a report with one fault, so it
// cannot pass unnoticed.
NodeReport ReadReport(const fs::path& path, int node) {
  NodeReport r;
  r.caller = Board::CallerName(node);
  std::ifstream in(path);
  if (!in) {
    r.faults.push_back("node " + std::to_string(node) + " left no report");
    return r;
  }
  std::string key;
  while (in >> key) {
    std::string rest;
    std::getline(in, rest);
    // Extraction of the key stops at the space, so the rest of the line still begins with it. Just
    // that one is removed, which keeps any further blanks of a fault's text.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    std::istringstream value(rest);
    if (key == "caller")
      r.caller = rest;
    else if (key == "calls")
      value >> r.calls;
    else if (key == "kills")
      value >> r.kills;
    else if (key == "started")
      value >> r.games_started;
    else if (key == "completed")
      value >> r.games_completed;
    else if (key == "choices")
      value >> r.choices;
    else if (key == "starts")
      value >> r.caller_games_started;
    else if (key == "turns")
      value >> r.turns_completed;
    else if (key == "ended")
      value >> r.caller_games_ended;
    else if (key == "points")
      value >> r.points;
    else if (key == "enrolled")
      value >> r.enrolled;
    else if (key == "waiting")
      value >> r.waiting_lines;
    else if (key == "giveups")
      value >> r.give_ups;
    else if (key == "maybe")
      r.maybe_points.push_back(std::stoi(rest));
    else if (key == "fault")
      r.faults.push_back(rest);
  }
  return r;
}

// ---- bulletins ----

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", at)) {
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  // Text after the last CR LF is kept and marked. The mark also makes CheckBulletin's test of the
  // last line fail, so a bulletin cut off just before its final line end counts as torn.
  if (at < text.size()) lines.push_back(text.substr(at) + " (no line end)");
  return lines;
}

// A bulletin is whole when it has its title line, ends with its bottom border and has the
// expected number of lines (0: any).
void CheckBulletin(const fs::path& path, const std::string& title, std::size_t lines_expected,
                   std::vector<std::string>& broken) {
  const std::string text = e2e::ReadFile(path);
  const std::vector<std::string> lines = Lines(text);
  const std::string name = path.filename().string();
  // Must come first, as lines.back() and lines[0] below need at least one line.
  if (lines.empty()) {
    broken.push_back(name + " is empty");
    return;
  }
  const std::string tail = std::string(1, static_cast<char>(0xBE)) + "\x1b[0m";
  const std::string& last = lines.back();
  if (lines[0].find(title) == std::string::npos) broken.push_back(name + " lacks its title");
  // The length is tested before the subtraction, which would wrap round to a huge position for a
  // line shorter than the border's end.
  if (last.size() < tail.size() || last.compare(last.size() - tail.size(), tail.size(), tail) != 0)
    broken.push_back(name + " is torn: its last line is \"" + last + "\"");
  if (lines_expected != 0 && lines.size() != lines_expected)
    broken.push_back(name + " has " + std::to_string(lines.size()) + " lines");
}

// The byte at `at` holds the length and the characters follow it. The length is capped at the
// capacity, so a damaged length byte cannot pull in the next field. With 6 at offset 11, the text
// is bytes 12 to 17.
std::string Text(const std::string& rec, std::size_t at, std::size_t capacity) {
  return rec.substr(at + 1, std::min<std::size_t>(static_cast<uint8_t>(rec[at]), capacity));
}

// Low byte first, put together unsigned so that shifting into the top bit is well defined. Four FF
// bytes give -1, the value CheckGameFile wants in an unused slot.
int32_t Int32(const std::string& rec, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(rec[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

// The game file and the callers' lists agree: each of a caller's slots names a game he plays
// in, once, packed from the first slot; each game is in the lists of both its players.
void CheckGameFile(const std::string& users, const std::string& games,
                   std::vector<std::string>& broken) {
  // A game's position here is its record number counted from 0, which is also what the callers'
  // slots hold. The messages add 1 to it.
  std::vector<std::pair<std::string, std::string>> players;  // of each game
  for (std::size_t at = 0; at + kGameRecord <= games.size(); at += kGameRecord) {
    const std::string rec = games.substr(at, kGameRecord);
    // The second name follows the first directly: one length byte and 40 characters put it at 41.
    players.emplace_back(Text(rec, 0, kNameCapacity), Text(rec, 41, kNameCapacity));
  }
  std::map<std::string, std::set<int32_t>> lists;
  // An incomplete record at the end is left out here, and CheckFiles reports it by the file's
  // size.
  for (std::size_t at = 0; at + kUserRecord <= users.size(); at += kUserRecord) {
    const std::string rec = users.substr(at, kUserRecord);
    const std::string name = Text(rec, kNameAt, kNameCapacity);
    const int count = Int16(rec, kGameCountAt);
    for (int i = 0; i < static_cast<int>(kSlots); ++i) {
      const int32_t game = Int32(rec, kSlotsAt + 4 * static_cast<std::size_t>(i));
      // The count splits the slots in two. With a count of 2, slots 0 and 1 must name games and
      // slots 2 to 74 must hold -1.
      if (i >= count) {
        if (game != -1)
          broken.push_back(name + "'s slot " + std::to_string(i + 1) + " is past his count");
        continue;
      }
      // The range is tested first because the branches after it use the slot's value as an index.
      // Only an entry that passes both this and the player test goes into the lists, where a
      // failed insert means a duplicate.
      if (game < 0 || game >= static_cast<int32_t>(players.size())) {
        broken.push_back(name + "'s slot " + std::to_string(i + 1) + " names no game");
      } else if (players[static_cast<std::size_t>(game)].first != name &&
                 players[static_cast<std::size_t>(game)].second != name) {
        broken.push_back(name + "'s slot " + std::to_string(i + 1) + " names game " +
                         std::to_string(game + 1) + " of others");
      } else if (!lists[name].insert(game).second) {
        broken.push_back(name + " lists game " + std::to_string(game + 1) + " twice");
      }
    }
  }
  // The opposite direction: the loop above finds slots that point to a wrong game, this one finds
  // games that a player's slots do not name.
  for (std::size_t g = 0; g < players.size(); ++g) {
    for (const std::string& name : {players[g].first, players[g].second}) {
      // An empty name is skipped, so a game with only one player filled in is accepted. A name
      // without a user record gets an empty list here and is reported.
      if (!name.empty() && lists[name].count(static_cast<int32_t>(g)) == 0) {
        broken.push_back("game " + std::to_string(g + 1) + " is missing from " + name + "'s list");
      }
    }
  }
}

// Every total a caller may have: the completed games' points plus any of the games whose
// storing was cut off.
std::set<int> PossiblePoints(const NodeReport& r) {
  // Each uncertain game doubles the choices, stored or not. With 10 certain points and uncertain
  // games of 3 and 5, the set grows from 10 to 10, 13 and then to 10, 13, 15, 18.
  std::set<int> sums{r.points};
  for (int maybe : r.maybe_points) {
    // New sums go into a copy. Inserted into the set being walked, they would be visited in turn
    // and the same game added again and again.
    std::set<int> more = sums;
    for (int s : sums) more.insert(s + maybe);
    sums = more;
  }
  return sums;
}

std::string Describe(const std::set<int>& values) {
  std::string s;
  for (int v : values) s += (s.empty() ? "" : " or ") + std::to_string(v);
  return s;
}

}  // namespace

// ---- a call ----

void Call::Key(char key) {
  // Once the call has ended, keys are dropped, so a script may type without asking first.
  if (ended_) return;
  const auto pause =
      std::uniform_int_distribution<int>(0, static_cast<int>(plan_.max_key_pause.count()))(rng_);
  door_.Settle(Millis(pause));
  // Marked after the pause and before the key is sent: output that answers the key lies behind the
  // mark, and what came during the pause lies before it.
  last_key_at_ = door_.RawOutput().size();
  door_.Type(std::string(1, key));
}

// `pending` is the number of points the door may be storing during the wait, or negative when none
// are at stake.
bool Call::Expect(const std::string& text, int pending) {
  return ExpectAny({text}, pending) == 0;
}

// The heading is searched only in output since the last key, so a menu drawn earlier cannot pass
// for the new one. The quit entry is awaited after it.
bool Call::ExpectMenu(int pending) {
  return ExpectAny({"presents "}, pending, last_key_at_) == 0 && Expect(kMenu, pending);
}

bool Call::Shows(const std::string& text) const {
  return door_.Shows(text);
}

// Returns the index of the text found, or -1 when the call is over. Failure has three forms: a
// door that gave up after its waiting lines is only counted, a door that ended otherwise is a
// fault, and a door still running at the timeout is a fault and gets killed.
int Call::ExpectAny(const std::vector<std::string>& texts, int pending, std::size_t since) {
  if (ended_) return -1;
  int found = -1;
  std::string what;
  for (const auto& t : texts) what += (what.empty() ? "\"" : " or \"") + t + "\"";
  auto seen = door_.WaitUntil(
      [&] {
        // The order of the list decides when several texts are there at once: the lowest index
        // wins. Callers rely on index 0 being the answer that lets them go on.
        for (std::size_t i = 0; i < texts.size() && found < 0; ++i) {
          const bool here = since == std::string::npos
                                ? Shows(texts[i])
                                : door_.RawOutput().find(texts[i], since) != std::string::npos;
          if (here) found = static_cast<int>(i);
        }
        return found >= 0;
      },
      plan_.expect_timeout, what + " on the screen");
  if (seen) return found;
  // Noted before the cause is known, because in each of the failures below the door may or may not
  // have stored the points.
  if (pending >= 0) report_.maybe_points.push_back(pending);
  ended_ = true;
  if (!door_.Running()) {
    if (LongestWait(door_.RawOutput()) >= kGiveUpLines) {
      ++report_.give_ups;
    } else {
      report_.faults.push_back(report_.caller + ": the door ended (code " +
                               std::to_string(door_.WaitForExit(Millis(1000)).value_or(-1)) +
                               ") while the caller waited for " + what + ":\n" + door_.Screen());
    }
    return -1;
  }
  report_.faults.push_back(report_.caller + ": " + seen.message() + "\nthe call so far:\n" +
                           AsText(door_.RawOutput()));
  // This kill is not added to report_.kills, which counts only the ones KillWithin makes on
  // purpose.
  kill(door_.Pid(), SIGKILL);
  door_.WaitForExit(Millis(5000));
  return -1;
}

// True means go on. False means the call is over, either earlier or by the kill made right here,
// so the caller has to return at once.
bool Call::MayKill(int pending) {
  if (ended_) return false;
  if (!std::bernoulli_distribution(plan_.kill_chance)(rng_)) return true;
  KillWithin(Millis(0), pending);
  return false;
}

void Call::KillWithin(Millis within, int pending) {
  if (ended_) return;
  // The random wait spreads the kills over the door's work, so that different runs interrupt it at
  // different steps.
  door_.Settle(
      Millis(std::uniform_int_distribution<int>(0, static_cast<int>(within.count()))(rng_)));
  kill(door_.Pid(), SIGKILL);
  door_.WaitForExit(Millis(5000));
  ++report_.kills;
  if (pending >= 0) report_.maybe_points.push_back(pending);
  ended_ = true;
}

// Only draws the chance and kills nothing: on true the caller must call KillWithin, with a time
// span and the points at stake.
bool Call::KillNow() const {
  return std::bernoulli_distribution(plan_.kill_chance)(rng_);
}

// ---- games against the computer ----

void ComputerGames::PlayOne(Call& call) {
  NodeReport& report = call.Report();
  if (!call.MayKill()) return;
  call.Key('P');
  // Counted as soon as the key is sent, before any answer. CheckFiles uses this as the upper limit
  // of the daily counter, which the door may already have raised when the call breaks off.
  ++report.games_started;
  if (!call.Expect("Available letters are - ")) return;
  const int points = GuessWord(call);
  // A negative result means the call has ended. No points are noted as uncertain then, as the
  // storing is taken to begin only after the last key GuessWord types.
  if (points < 0) return;
  // From here the door stores the game: a kill may come before or after the caller's record.
  if (call.KillNow()) {
    call.KillWithin(Millis(60), points);
    return;
  }
  if (!call.ExpectMenu(points)) return;
  // Only the return of the menu makes the points certain. Until then they go into maybe_points if
  // the call breaks off.
  ++report.games_completed;
  ++report.choices;
  report.points += points;
}

int ComputerGames::GuessWord(Call& call) {
  // The word's letters in a random order with up to two misses among them; the last key
  // always completes the word.
  std::string keys = word_;
  std::string misses = "QJXKV";
  std::shuffle(misses.begin(), misses.end(), call.Rng());
  keys += misses.substr(0, std::uniform_int_distribution<std::size_t>(0, 2)(call.Rng()));
  std::shuffle(keys.begin(), keys.end(), call.Rng());
  // If the shuffle put a miss last, it changes places with the first key that belongs to the word.
  // For CAT and the keys AQTCX, the X and the A are swapped to give XQTCA. A miss left at the end
  // would be typed after the word is complete, into the next screen.
  if (word_.find(keys.back()) == std::string::npos) {
    std::swap(keys.back(), keys[keys.find_first_of(word_)]);
  }
  for (char key : keys) {
    if (!call.MayKill()) return -1;
    call.Key(key);
  }
  if (!call.Expect("You just gained ")) return -1;
  int points = 0;
  // Finds the row with the gain and reads the number after it. The 16 is the length of the
  // searched text, and std::stoi stops at the first character that is no digit, so a row going on
  // with "12 points" gives 12.
  for (int row = 1; row <= e2e::DoorProcess::kRows; ++row) {
    const std::string line = call.Door().Row(row);
    const auto at = line.find("You just gained ");
    if (at != std::string::npos) points = std::stoi(line.substr(at + 16));
  }
  if (!call.MayKill()) return -1;
  call.Key('c');
  if (!call.Expect("The definition of")) return -1;
  if (!call.MayKill()) return -1;
  call.Key('c');
  return points;
}

// ---- games between callers ----

void MixedGames::PlayOne(Call& call) {
  const bool my_turn = call.Shows("P[L]ay");
  const bool open_game = call.Shows("[C]hallenge");
  // With both entries in the menu, 0 to 59 plays a waiting turn, 60 to 79 takes a challenge, 80 to
  // 89 starts a game and 90 to 99 plays the computer. An entry that is not shown leaves its share
  // to the later branches: with neither, 0 to 89 starts a game.
  const int roll = std::uniform_int_distribution<int>(0, 99)(call.Rng());
  if (my_turn && roll < 60) {
    PlayTurn(call, 'L');
  } else if (open_game && roll < 80) {
    PlayTurn(call, 'C');
  } else if (roll < 90) {
    Start(call);
  } else {
    ComputerGames::PlayOne(call);
  }
}

// Answers the pause prompt under a refusal and waits for the menu.
bool BackToMenu(Call& call) {
  if (!call.Expect("Press (P)ause")) return false;
  call.Key('c');
  return call.ExpectMenu();
}

// A menu choice that the door may refuse with a message and a pause: true when it goes on
// (the first of `answers` is shown); a refusal is answered and ends the choice.
bool Choose(Call& call, char key, const std::vector<std::string>& answers) {
  if (!call.MayKill()) return false;
  call.Key(key);
  const int answer = call.ExpectAny(answers);
  // A refusal counts as a completed choice once the menu is back. An answer of -1 means the call
  // ended and counts for nothing.
  if (answer > 0 && BackToMenu(call)) ++call.Report().choices;
  return answer == 0;
}

void MixedGames::Start(Call& call) {
  NodeReport& report = call.Report();
  if (!Choose(call, 'S',
              {"Are you sure you want to start a game?-", "Sorry, only allowed",
               "The game file is full"})) {
    return;
  }
  if (!call.MayKill()) return;
  call.Key('Y');
  if (!call.Expect("[E]nter a word")) return;
  if (!call.MayKill()) return;
  call.Key('C');
  if (!call.Expect("Computer picked")) return;
  if (!call.MayKill()) return;
  call.Key('Y');
  // No points are passed, since starting a game earns none. The stored total must be the same
  // whether or not the kill came in time.
  if (call.KillNow()) return call.KillWithin(Millis(60));
  // Only output since the last key is searched, as the heading of the menu this choice was made
  // from is still in the raw output.
  const int shown = call.ExpectAny({"presents ", "The game file is full"}, -1, call.LastKeyAt());
  // Index 0 still has to wait for the menu's quit entry, while index 1 has a pause prompt to
  // answer first. Both end at the menu and count as a choice, but only index 0 as a game started.
  if (shown < 0 || (shown == 0 && !call.Expect(kMenu)) || (shown == 1 && !BackToMenu(call))) {
    return;
  }
  if (shown == 0) ++report.caller_games_started;
  ++report.choices;
}

void MixedGames::PlayTurn(Call& call, char choice) {
  NodeReport& report = call.Report();
  if (!Choose(call, choice,
              {"Enter game number to challenge", "None of your games is waiting",
               "Sorry, only allowed"})) {
    return;
  }
  // Taken before the first of the two keys, so an answer cannot be missed between them, and an
  // "Available letters" line of an earlier game in this call does not match.
  const std::size_t since = call.Door().RawOutput().size();
  call.Key('1');
  call.Key('\r');
  const int answer = call.ExpectAny({"Available letters are - ", "has just been taken",
                                     "is no longer waiting", "No such game number!"},
                                    -1, since);
  if (answer < 0) return;
  // A wrong number leads straight back to the menu. The other two refusals show a pause prompt,
  // which BackToMenu answers.
  if (answer == 3) {
    if (call.ExpectMenu()) ++report.choices;
    return;
  }
  if (answer > 0) {
    if (BackToMenu(call)) ++report.choices;
    return;
  }
  const int points = GuessWord(call);
  if (points < 0) return;
  // Then either the next word, or the end of the game, which stores the caller's record (with
  // the turn's points) as it takes the game out of every list.
  const int next = call.ExpectAny({"[E]nter a word", "you just beat", "Just beat you"}, points);
  if (next < 0) return;
  // While the next word is being picked, a kill puts no points at stake: the turn counts as
  // unstored until the last Y. In the other branch the game has ended and the record may already
  // be written, so every step there passes the points.
  if (next == 0) {
    if (!call.MayKill()) return;
    call.Key('C');
    if (!call.Expect("Computer picked")) return;
    if (!call.MayKill()) return;
    call.Key('Y');
  } else {
    if (!call.Expect("Press (P)ause", points)) return;
    if (!call.MayKill(points)) return;
    call.Key('c');
  }
  // From here on both branches have the points at stake, whichever key came last.
  if (call.KillNow()) return call.KillWithin(Millis(60), points);
  if (!call.ExpectMenu(points)) return;
  ++report.turns_completed;
  if (next > 0) ++report.caller_games_ended;
  ++report.choices;
  report.points += points;
}

// ---- the board ----

std::string Board::CallerName(int node) {
  // CheckFiles looks up records by this exact name and takes the node number from position 5 on,
  // so the form must stay in step with the drop files' "Ann" and "N" plus number.
  return "ANN N" + std::to_string(node);
}

Board::Board(const StressPlan& plan) : plan_(plan) {
  e2e::InstallGallows(inst_, kWord);
  fs::create_directory(Dir() / "reports");
  e2e::Config config;
  config.Line(2) = std::to_string(plan_.turns_per_game);
  config.Line(8) = "The Stress BBS";
  inst_.WriteConfig(config);
  // All nodes share one directory, so each needs its own drop file. DropFileName has names for
  // nodes 1 to 35 only, which limits plan_.doors.
  for (int node = 1; node <= plan_.doors; ++node) {
    e2e::DropFile drop;
    drop.first_name = "Ann";
    drop.last_name = "N" + std::to_string(node);
    inst_.WriteDropFile(drop, DropFileName(node));
  }
}

void Board::RunNode(int node, CallerScript& script, NodeReport& report) const {
  // Each node draws from its own generator, and the same plan gives it the same seed again. With
  // seed 1, nodes 1 and 2 start from 7920 and 7921. The timing between the processes still varies.
  std::mt19937 rng(plan_.seed * 7919u + static_cast<uint32_t>(node));
  report.caller = CallerName(node);
  // Killed calls and give-ups complete few choices or none, so more calls are allowed than
  // choices: 10 choices may take up to 44 calls. The limit keeps a node that makes no progress
  // from looping for ever.
  const int max_calls = plan_.choices_per_caller * 4 + 4;
  while (report.choices < plan_.choices_per_caller && report.calls < max_calls &&
         report.faults.empty()) {
    e2e::DoorOptions options = e2e::StillClock();
    options.args = {std::to_string(node) + "NODE"};
    if (const char* door = std::getenv("VORLAN_STRESS_DOOR")) options.binary = door;
    e2e::DoorProcess door(inst_, options);
    ++report.calls;
    Call call(door, plan_, rng, report);
    // Some calls are cut off before the menu is seen. `enrolled` stays as it was then, and
    // CheckFiles accepts a caller with or without a record until a menu has been shown.
    if (call.KillNow()) {
      call.KillWithin(Millis(400));  // during start-up and enrolment
    } else if (call.Expect(kMenu)) {
      report.enrolled = true;
      while (!call.Ended() && report.choices < plan_.choices_per_caller) {
        script.PlayOne(call);
      }
      // Also false when the call has already ended, so Q is typed only in a call that is still
      // going on.
      if (call.MayKill()) {
        call.Key('Q');
        const auto code = door.WaitForExit(plan_.expect_timeout);
        // A door that does not exit in time yields no code, which also differs from 0 and is
        // reported as -1.
        if (code != 0) {
          report.faults.push_back(report.caller + ": Q ended the door with code " +
                                  std::to_string(code.value_or(-1)));
        }
      }
    }
    // Added up however the call ended, so killed calls and give-ups are included.
    report.waiting_lines += static_cast<int>(e2e::Count(door.RawOutput(), kWaitingLine));
  }
  if (report.choices < plan_.choices_per_caller && report.faults.empty()) {
    report.faults.push_back(report.caller + ": only " + std::to_string(report.choices) +
                            " menu choices completed in " + std::to_string(report.calls) +
                            " calls");
  }
}

// Each node is a forked process with its own memory, so its results reach the parent only through
// the report file.
std::vector<NodeReport> Board::Run(const std::function<std::unique_ptr<CallerScript>()>& script) {
  std::vector<pid_t> nodes;
  for (int node = 1; node <= plan_.doors; ++node) {
    const pid_t pid = fork();
    if (pid == 0) {
      NodeReport report;
      // An exception must not leave the child's branch, or the child would go on in a copy of the
      // parent's code. It becomes a fault in the report.
      try {
        auto s = script();
        RunNode(node, *s, report);
      } catch (const std::exception& e) {
        report.faults.push_back(CallerName(node) + ": " + e.what());
      }
      WriteReport(Dir() / "reports" / (std::to_string(node) + ".txt"), report);
      // Ends the child without the parent's exit handlers or a second flush of inherited stdio
      // buffers. The report is already on disk's side by then, as its stream was closed when
      // WriteReport returned.
      _exit(0);
    }
    nodes.push_back(pid);
  }
  // One deadline for the whole run, not one per node.
  const auto deadline = std::chrono::steady_clock::now() + plan_.run_timeout;
  std::size_t running = nodes.size();
  while (running > 0) {
    // Takes any child of this process that has ended, so the process must have no children besides
    // the nodes while this runs. Without WNOHANG the call would block and the deadline would not
    // be looked at.
    const pid_t done = waitpid(-1, nullptr, WNOHANG);
    if (done > 0) {
      --running;
      continue;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      for (pid_t pid : nodes) kill(pid, SIGKILL);
      while (waitpid(-1, nullptr, 0) > 0) {
      }
      break;
    }
    std::this_thread::sleep_for(Millis(20));
  }
  std::vector<NodeReport> reports;
  // Read in node order, so the first entry belongs to node 1 whichever node finished first.
  for (int node = 1; node <= plan_.doors; ++node) {
    reports.push_back(ReadReport(Dir() / "reports" / (std::to_string(node) + ".txt"), node));
  }
  return reports;
}

// An empty result means that every check held. It reads the files as they are, so call it after
// Run has returned and pass Run's reports.
std::vector<std::string> Board::CheckFiles(const std::vector<NodeReport>& reports) const {
  std::vector<std::string> broken;
  const std::string users = e2e::ReadFile(Dir() / "vorluser.dat");
  if (users.size() % kUserRecord != 0) broken.push_back("vorluser.dat holds a partial record");
  for (const auto& [file, size] :
       {std::pair{"vorlstat.dat", kGameRecord}, {"newword.dat", kWordRecord}}) {
    // These files may not exist yet, for instance when no game got far enough, and that alone is
    // no error.
    if (fs::exists(Dir() / file) && fs::file_size(Dir() / file) % size != 0)
      broken.push_back(std::string(file) + " holds a partial record");
  }

  std::map<std::string, std::vector<std::string>> records;  // by caller name
  for (std::size_t at = 0; at + kUserRecord <= users.size(); at += kUserRecord) {
    const std::string rec = users.substr(at, kUserRecord);
    // Records are grouped by name so that a caller enrolled twice shows up as two entries.
    records[Text(rec, kNameAt, kNameCapacity)].push_back(rec);
  }
  std::set<std::string> callers;
  bool any_game = false;
  for (const NodeReport& r : reports) {
    callers.insert(r.caller);
    any_game = any_game || r.games_completed > 0 || r.turns_completed > 0;
    const auto found = records.find(r.caller);
    const std::size_t n = found == records.end() ? 0 : found->second.size();
    // Two records are wrong in any case. None is wrong only if the caller got as far as the menu.
    if (n > 1 || (r.enrolled && n == 0)) {
      broken.push_back(r.caller + " has " + std::to_string(n) + " records");
    }
    if (n == 0) continue;
    const std::string& rec = found->second.front();
    const std::set<int> possible = PossiblePoints(r);
    const int stored = Int16(rec, kPointsAt);
    if (possible.count(stored) == 0) {
      broken.push_back(r.caller + " has " + std::to_string(stored) + " points, not " +
                       Describe(possible));
    }
    if (!plan_.caller_games && (Int16(rec, kGameCountAt) != 0 || Int16(rec, kWinsAt) != 0)) {
      broken.push_back(r.caller + " has games or wins he never played");
    }
    // The daily counter file counts every game begun today, completed or not.
    const fs::path counter = Dir() / (std::string("ANNN") + r.caller.substr(5));
    // After 3 completed and 5 started games, the counter may hold 3, 4 or 5. With no game
    // completed, the file may be missing.
    if (r.games_completed > 0 && !fs::exists(counter)) {
      broken.push_back(r.caller + "'s counter file is missing");
    } else if (fs::exists(counter)) {
      const std::string text = e2e::ReadFile(counter);
      // Stays -1 when the text is empty or no number. That is below any count of completed games,
      // so the range test reports it.
      int count = -1;
      try {
        count = std::stoi(text);
      } catch (const std::exception&) {
      }
      if (count < r.games_completed || count > r.games_started) {
        broken.push_back(r.caller + "'s counter file holds \"" + text + "\" after " +
                         std::to_string(r.games_completed) + " to " +
                         std::to_string(r.games_started) + " games");
      }
    }
  }
  // Finds records whose name field holds something else than a caller of this run, an empty name
  // included.
  for (const auto& [name, recs] : records) {
    if (callers.count(name) == 0) broken.push_back("a record of no caller: \"" + name + "\"");
  }

  CheckGameFile(users, e2e::ReadFile(Dir() / "vorlstat.dat"), broken);

  // A completed game or turn must have left this bulletin. The other two are checked only if they
  // exist, and with any number of lines.
  if (any_game && !fs::exists(Dir() / "TOPTEN.BUL")) broken.push_back("TOPTEN.BUL is missing");
  if (fs::exists(Dir() / "TOPTEN.BUL"))
    CheckBulletin(Dir() / "TOPTEN.BUL", "Top Ten Players", 14, broken);
  if (fs::exists(Dir() / "vorlan.sco"))
    CheckBulletin(Dir() / "vorlan.sco", "Score Board", 0, broken);
  if (fs::exists(Dir() / "winners.bul"))
    CheckBulletin(Dir() / "winners.bul", "WINNERS CIRCLE", 0, broken);
  return broken;
}

std::string Summary(const std::vector<NodeReport>& reports) {
  int calls = 0, kills = 0, games = 0, waiting = 0, give_ups = 0, maybe = 0, starts = 0, turns = 0,
      ended = 0;
  for (const NodeReport& r : reports) {
    calls += r.calls;
    kills += r.kills;
    games += r.games_completed;
    waiting += r.waiting_lines;
    give_ups += r.give_ups;
    // Counts the interrupted storings, not the points in them.
    maybe += static_cast<int>(r.maybe_points.size());
    starts += r.caller_games_started;
    turns += r.turns_completed;
    ended += r.caller_games_ended;
  }
  std::ostringstream s;
  s << "doors " << reports.size() << ", calls " << calls << ", computer games " << games
    << ", games between callers started " << starts << ", their turns " << turns << " (" << ended
    << " ending a game)"
    << ", kills " << kills << " (" << maybe << " while a game was being stored), waiting lines "
    << waiting << ", give-ups " << give_ups;
  return s.str();
}

}  // namespace vorlan::stress
