// Starting games, accepting challenges and playing one's own games.
#include "game/caller_games.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "bulletins/update_results.h"
#include "data/game_file.h"
#include "data/game_identity.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_file.h"
#include "doorkit/door_context.h"
#include "doorkit/highlight_key.h"
#include "doorkit/keys.h"
#include "doorkit/status_line.h"
#include "game/dictionary.h"
#include "game/enter_word.h"
#include "game/guess_turn.h"
#include "game/prompt_area.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"
#include "strings/numbers.h"

namespace vorlan::game {

namespace {

constexpr const char* kListHeader = "Who would you like to challenge?";
constexpr const char* kChoosePrompt = "Enter game number to challenge, or [Q]uit-";

// A game of a list: its number when listed, the record as it was read, and
// for the caller's own games whose turn it is.
struct Listed {
  int32_t Number;
  data::GameRecord Game;
  GuessKind Kind;
};

std::string Red(const std::string& text) {
  return std::string(strings::kBold) + strings::kRed + text + strings::kReset;
}

data::SharedRecordFile OpenGames(call::CallState& cs) {
  return data::SharedRecordFile(cs, data::OpenGameFile());
}

data::GameRecord ReadGame(data::SharedRecordFile& games, int32_t n) {
  data::GameBytes bytes{};
  games.ReadRecord(n, bytes.data());
  return data::DecodeGameRecord(bytes.data());
}

bool OverGamesLimit(call::CallState& cs) {
  if (cs.CurrentUser.GameCount < GamesLimit(cs)) return false;
  cs.SendLine(std::string(strings::kBold) + strings::kCyan + " Sorry, only allowed " +
              strings::kGreen + std::to_string(GamesLimit(cs)) + strings::kCyan + " games." +
              strings::kReset);
  cs.PausePrompt();
  return true;
}

// On a board of a league, "NAME@BOARD" names a player of another board: a
// caller of this board whose name has an @ could otherwise play that
// player's turns in this board's copy of a league game.
bool LeagueNameClash(call::CallState& cs) {
  if (!cs.LeagueOn || cs.CurrentUser.UserName.find('@') == std::string::npos) return false;
  Refuse(cs, "Names with an @ are kept for players of other league boards.");
  return true;
}

// No game can go on without words for the next turn.
bool NoWords(call::CallState& cs) {
  if (DictionaryHasWords()) return false;
  Refuse(cs, kNoWordsMessage);
  return true;
}

int32_t GameCountNow(call::CallState& cs) {
  return OpenGames(cs).RecordCount();
}

// Never called under the game file's lock: the pause prompt waits for the caller.
bool GameFileFull(call::CallState& cs, int32_t records) {
  if (records < kMostGames) return false;
  Refuse(cs, "The game file is full. Please try again when a game has ended.");
  return true;
}

// Writes the game at `number` and adds it to the caller's list in the user
// file (and CurrentUser), as one change.
void StoreOwnGame(call::CallState& cs, data::SharedRecordFile& games, int32_t number,
                  const data::GameRecord& game, data::SharedRecordFile& users) {
  WriteGameAndCaller(cs, games, number, game, users, [number](data::UserRecord& u) {
    if (u.GameCount < 0 || u.GameCount >= static_cast<int16_t>(data::kGameSlotCount)) return;
    u.GameSlots[static_cast<std::size_t>(u.GameCount)] = number;
    ++u.GameCount;
  });
}

// Writes back a game that goes on after the turn, wherever it lies now,
// together with the caller's record holding the turn's points.
void EndTurn(call::CallState& cs, int32_t hint, const data::GameRecord& as_read,
             const data::GameRecord& game, int8_t points) {
  AddPoints(cs, points);
  const int32_t number = StoreTurn(cs, hint, as_read, game);
  if (points != 0) bulletins::UpdateResults(cs, game, number, false);
}

void SendChoosePrompt(call::CallState& cs) {
  std::string text = kChoosePrompt;
  doorkit::HighlightKey('Q', text);
  cs.SendText(std::string(strings::kBold) + strings::kCyan + text + strings::kReset);
}

std::string ReadAnswer(call::CallState& cs) {
  std::string line;
  InputLine(cs.Door, 1, 0, line);
  return line;
}

bool IsQuit(const std::string& line) {
  return !line.empty() && strings::UpperChar(line[0]) == 'Q';
}

// The caller's name as the game file holds it.
std::string Name(const call::CallState& cs) {
  return cs.CurrentUser.UserName.substr(0, data::kNameCapacity);
}

}  // namespace

std::optional<GuessKind> TurnKind(const data::GameRecord& game, const std::string& name) {
  if (!IsTurnOf(game, name)) return std::nullopt;
  return game.PlayerOne == name && game.WordForTwo.Word.empty() ? kPlayerOneGuesses
                                                                : kPlayerTwoGuesses;
}

int GamesLimit(const call::CallState& cs) {
  return std::min<int>(cs.Settings.GamesPerPlayer, static_cast<int>(data::kGameSlotCount));
}

void StartGame(call::CallState& cs) {
  if (LeagueNameClash(cs) || OverGamesLimit(cs) || NoWords(cs)) return;
  if (GameFileFull(cs, GameCountNow(cs))) return;
  cs.ClearLines(5, 1, 24);
  cs.SendText(std::string(strings::kBold) + strings::kCyan +
              "Are you sure you want to start a game" + strings::kGreen + "?" + strings::kRed +
              "- " + strings::kReset);
  if (WaitForAnswer(cs, 'Y', 'N') == 'N') {
    cs.Door.Line.LocalScreen().SendLine("");  // the local screen only
    return;
  }
  if (MinutesLeft(cs.Door) < 1) platform::EndProgram(platform::EndReason::TimeUsedUp);
  cs.ShowStatus();

  data::GameRecord game;
  EnterWord(cs, game.WordForTwo, WordLayout::Full);
  game.PlayerOne = Name(cs);
  game.PlayerOneDate = cs.Today.DateText;
  game.PlayerOneDay = cs.Today.DayOfYear;
  game.PlayerOneWords = 1;

  int32_t number = 0;
  {
    data::SharedRecordFile games = OpenGames(cs);
    number = games.RecordCount();
    // Another node may have filled the file while the word was chosen.
    if (number >= kMostGames) {
      games.Close();
      GameFileFull(cs, number);
      return;
    }
    // Both files are locked before either is written: no game can end
    // elsewhere, and no lock wait can end the call, between the append and
    // the caller's list naming it.
    data::SharedRecordFile users = LockUserFile(cs);
    cs.NoteGameChange(data::GameChange::Start, nullptr, game);
    StoreOwnGame(cs, games, number, game, users);
  }
  bulletins::UpdateResults(cs, game, number, false);
}

void ChallengeUser(call::CallState& cs) {
  if (LeagueNameClash(cs) || OverGamesLimit(cs) || NoWords(cs)) return;
  const std::string name = Name(cs);
  std::vector<Listed> list;
  {
    data::SharedRecordFile games = OpenGames(cs);
    cs.SendLine(std::string(strings::kBold) + strings::kCyan + kListHeader + strings::kReset);
    data::ForEachRecord(games.File(), games.RecordCount(), [&](int32_t n, const uint8_t* bytes) {
      data::GameRecord g = data::DecodeGameRecord(bytes);
      if (g.WordForOne.Word.empty() && IsOpenFor(g, name)) {
        cs.SendLine(std::string(strings::kBold) + strings::kGreen + "[" + strings::kRed +
                    std::to_string(list.size() + 1) + strings::kGreen + "] " + strings::kCyan +
                    g.PlayerOne + strings::kReset);
        list.push_back({n, std::move(g), kPlayerTwoGuesses});
      }
      return list.size() < static_cast<std::size_t>(kMostGames);
    });
  }
  SendChoosePrompt(cs);
  const std::string answer = ReadAnswer(cs);
  if (IsQuit(answer)) return;
  const std::optional<int32_t> choice = strings::ReadNumber(answer);
  if (!choice || *choice < 1 || *choice > static_cast<int32_t>(list.size())) {
    cs.SendLine(Red("No such game number!"));
    return;
  }
  const Listed& chosen = list[static_cast<std::size_t>(*choice - 1)];

  data::GameRecord game;
  int32_t number = -1;
  {
    data::SharedRecordFile games = OpenGames(cs);
    // Still the open game that was listed: no second player, no word for
    // player one, the same starter and opening word.
    number = FindGame(games, chosen.Number, chosen.Game);
    if (number < 0 || chosen.Game.WordForTwo.Word.empty()) {
      games.Close();
      Refuse(cs, "Sorry, that game has just been taken by another player.");
      return;
    }
    // The game is claimed before the turn: a call cut off during it leaves
    // a game that waits for its player two, and a list that names it.
    game = chosen.Game;
    game.PlayerTwo = name;
    data::SharedRecordFile users = LockUserFile(cs);
    cs.NoteGameChange(data::GameChange::Claim, &chosen.Game, game);
    StoreOwnGame(cs, games, number, game, users);
    users.Close();
    cs.ClearScreen();
    ShowScorePanel(cs, game);
  }
  const data::GameRecord claimed = game;

  const TurnOutcome outcome = GuessTurn(cs, game, number, kPlayerTwoGuesses);
  // A concession in the first turn only loses the word.
  EndTurn(cs, number, claimed, game, outcome.Points);
}

void PlayYourGames(call::CallState& cs) {
  if (LeagueNameClash(cs) || NoWords(cs)) return;
  const std::string name = Name(cs);
  std::vector<Listed> list;
  {
    data::SharedRecordFile games = OpenGames(cs);
    // The caller's list as the user file holds it now.
    WriteUserRecord(cs);
    cs.SendLine(std::string(strings::kBold) + strings::kCyan + kListHeader + strings::kReset);
    const int32_t count = games.RecordCount();
    for (std::size_t i = 0; i < data::kGameSlotCount && cs.CurrentUser.GameSlots[i] != -1; ++i) {
      const int32_t n = cs.CurrentUser.GameSlots[i];
      if (n < 0 || n >= count) continue;
      data::GameRecord g = ReadGame(games, n);
      if (i < cs.GameTable.size()) cs.GameTable[i] = g;
      const std::optional<GuessKind> kind = TurnKind(g, name);
      if (!kind) continue;
      cs.SendLine(std::string(strings::kBold) + strings::kCyan + "Game #" + strings::kRed +
                  std::to_string(list.size() + 1) + " 1:" + strings::kGreen + g.PlayerOne +
                  strings::kRed + " 2:" + strings::kGreen + g.PlayerTwo + strings::kReset);
      list.push_back({n, std::move(g), *kind});
    }
    if (list.empty()) {
      games.Close();
      Refuse(cs, "None of your games is waiting for your turn.");
      return;
    }
    SendChoosePrompt(cs);
  }
  std::string answer = ReadAnswer(cs);
  if (IsQuit(answer)) return;
  std::optional<int32_t> choice = strings::ReadNumber(answer);
  while (!choice || *choice < 1 || *choice > static_cast<int32_t>(list.size())) {
    cs.SendLine(Red("Incorrect input. Enter game number."));
    choice = strings::ReadNumber(ReadAnswer(cs));
  }
  const Listed& chosen = list[static_cast<std::size_t>(*choice - 1)];

  int32_t number = -1;
  data::GameRecord read;
  {
    data::SharedRecordFile games = OpenGames(cs);
    number = FindGame(games, chosen.Number, chosen.Game);
    cs.ClearScreen();
    // Gone (purged), or played meanwhile by the same caller on another node.
    if (number < 0) {
      games.Close();
      Refuse(cs, "That game is no longer waiting for your turn.");
      return;
    }
    read = chosen.Game;
    ShowScorePanel(cs, read);
  }
  data::GameRecord game = read;
  const TurnOutcome outcome = GuessTurn(cs, game, number, chosen.Kind);
  const int8_t points = outcome.Points;
  if (outcome.GameOver) {
    // A finished game holds no word for either player: it is not written
    // back but taken out with its end, so a call cut off before the end
    // leaves it as it was before the turn, never a game with no word to play.
    AddPoints(cs, points);
    if (cs.LeagueOn) {
      data::SharedRecordFile games = OpenGames(cs);
      cs.NoteGameChange(data::GameChange::End, &read, game);
    }
    bulletins::UpdateResults(cs, game, number, true, &read);
    return;
  }
  EndTurn(cs, number, read, game, points);
}

}  // namespace vorlan::game
