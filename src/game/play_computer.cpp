// Games against the computer and the caller's daily counter file.
//
// The counter file, named after the caller, holds on its first line the
// number of computer games played today. It is deleted at the caller's first
// call of a new day, so it exists only for a caller who played today. In
// that first call the count in memory is the authority and the file mirrors
// it; in a later call of the same day the file is the authority.
#include "game/play_computer.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "bulletins/update_results.h"
#include "data/user_file.h"
#include "game/dictionary.h"
#include "game/guess_turn.h"
#include "game/prompt_area.h"
#include "platform/files.h"
#include "platform/whole_file.h"

namespace vorlan::game {

namespace {

// The first line of the counter file as a count, or nothing when it is not
// a plain decimal number.
std::optional<int> ReadCount(const std::string& path) {
  platform::TextReader file;
  file.Open(path);
  std::string line = file.ReadLine();
  file.Close();
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!line.empty() && blank(line.back())) line.pop_back();
  std::size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  if (i == line.size()) return std::nullopt;
  long n = 0;
  for (; i < line.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return std::nullopt;
    n = std::min(n * 10 + (line[i] - '0'), 100000L);
  }
  return static_cast<int>(n);
}

void WriteCount(const std::string& path, int count, bool line_end) {
  platform::TextWriter file;
  file.Create(path);
  if (line_end) {
    file.WriteLine(std::to_string(count));
  } else {
    file.Write(std::to_string(count));
  }
  file.Close();
}

// Counts this game in the counter file; answers false when it would pass the
// day's limit, in which case the count is left as it was.
bool CountGame(call::CallState& cs) {
  const int limit = cs.Settings.ComputerGamesPerDay;
  const std::string& path = cs.CallerFileName;
  // A file of that name that is no counter file is someone else's: it is
  // left alone, and no game is granted against it.
  const bool exists = platform::EntryExists(path);
  if (exists && !data::IsCounterFile(path)) return false;
  int count = cs.ChallengeCountToday + 1;
  if (!exists) {
    WriteCount(path, count, false);
  } else if (cs.PreviousCallDate != cs.Today.DateText) {
    // The caller's first call today: the file was made earlier in this call.
    // The new count takes the old one's place whole, so there is no moment
    // without a counter file (a call killed then would start the day afresh).
    WriteCount(path, count, true);
  } else {
    // A damaged count never grants extra games: it stands for the limit.
    count = ReadCount(path).value_or(limit) + 1;
    WriteCount(path, count, false);
  }
  cs.ChallengeCountToday = static_cast<uint8_t>(std::min(count, 255));
  if (count <= limit) return true;
  --count;
  cs.ChallengeCountToday = static_cast<uint8_t>(std::min(count, 255));
  // In the counter file's place whole, as above.
  WriteCount(path, count, true);
  return false;
}

}  // namespace

void PlayComputer(call::CallState& cs) {
  ReseedPicks(cs.Door.Clock);
  // The word is picked before the game is counted, so that a dictionary
  // without words costs the caller no game of the day. It is not shown
  // before the turn.
  data::GameRecord game;
  if (!PickRandomWord(game.WordForOne)) {
    Refuse(cs, kNoWordsMessage);
    return;
  }
  if (!CountGame(cs)) {
    cs.SendLine(std::string(strings::kBold) + strings::kCyan + " Sorry, only allowed " +
                strings::kGreen + std::to_string(cs.Settings.ComputerGamesPerDay) + strings::kCyan +
                " computer challenges per day." + strings::kReset);
    cs.PausePrompt();
    return;
  }

  // The turn's own record, never stored: with PlayerTwoWords at the game's
  // number of turns the turn ends the game and asks for no next word.
  game.PlayerTwoWords = cs.Settings.TurnsPerGame;
  game.PlayerOneScore = 0;
  cs.ClearScreen();

  const int8_t points = GuessTurn(cs, game, kNoGameRecord, kPlayerOneGuesses).Points;
  if (points != 0) {
    AddPoints(cs, points);
    bulletins::UpdateResults(cs, game, 0, false);
  }
}

}  // namespace vorlan::game
