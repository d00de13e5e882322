// Rewriting the bulletins after play, the end of a game, and creating
// bulletin files.
#include "results/update_results.h"

#include <cerrno>
#include <limits>

#include "data/game_identity.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_file.h"
#include "platform/program_end.h"
#include "results/bulletin_file.h"
#include "results/bulletin_text.h"
#include "results/remove_game.h"
#include "results/shared_files.h"
#include "results/top_ten.h"
#include "results/winners_bulletin.h"
#include "results/your_games.h"

namespace vorlan {

namespace {

using namespace bulletin;

constexpr uint8_t kAnnounceRow = 10;
constexpr uint8_t kAnnounceCol = 30;
constexpr int16_t kSecondLineRight = 40;
constexpr int16_t kPromptRight = 30;

// Takes the finished game out of the game file and every user's game list.
// Answers false when it is no longer in the file.
bool RemoveFinishedGame(CallState& cs, const platform::RecordFile& GameFile, const GameRecord& Stored,
                        int32_t GameNumber) {
  SharedRecordFile games(cs, platform::RecordFile::Open(GameFile.Path(), kGameRecordSize));
  const int32_t at = FindGame(games, GameNumber, Stored);
  if (at < 0) return false;
  // The user file is locked before the game file changes: no lock wait
  // comes between the game's removal and the renumbered lists.
  SharedRecordFile users = LockUserFile(cs);
  RemoveGameFromFiles(games, users, at);
  // The caller's games as the file now holds them.
  WriteUserRecord(cs, users);
  return true;
}

// Adds a win to the first user record of that name.
void CreditWin(CallState& cs, const std::string& Winner) {
  const std::string name = Winner.substr(0, kNameCapacity);
  SharedRecordFile users(cs, OpenUserFile());
  ForEachRecord(users.File(), users.RecordCount(), [&](int32_t n, const uint8_t* bytes) {
    // Only the record of that name is decoded.
    if (!HasUserName(bytes, name)) return true;
    UserRecord user = DecodeUserRecord(bytes);
    if (user.Wins < std::numeric_limits<int16_t>::max()) ++user.Wins;
    if (cs.CurrentUser.UserName == name) cs.CurrentUser.Wins = user.Wins;
    users.WriteRecord(n, EncodeUserRecord(user).data());
    return false;
  });
}

void AnnounceWinner(CallState& cs, const GameRecord& Game, bool PlayerOneWon) {
  cs.ClearLines(kAnnounceRow, kAnnounceCol, 24);
  const std::string bold_cyan = std::string(kBold) + std::string(kCyan);
  if (PlayerOneWon) {
    cs.SendLine(bold_cyan + "Congradulations " + std::string(kGreen) + Game.PlayerOne +
                std::string(kCyan) + " you just beat ");
    cs.Right(kSecondLineRight);
    cs.SendLine(std::string(kGreen) + Game.PlayerTwo + std::string(kReset));
  } else {
    cs.SendLine(bold_cyan + "Sorry " + std::string(kGreen) + Game.PlayerOne + std::string(kCyan) +
                ", but ");
    cs.Right(kSecondLineRight);
    cs.SendLine(std::string(kGreen) + Game.PlayerTwo + std::string(kCyan) + " Just beat you" +
                std::string(kReset));
  }
}

void EndGame(CallState& cs, const platform::RecordFile& GameFile, const GameRecord& Game,
             const GameRecord& Stored, int32_t GameNumber) {
  if (!RemoveFinishedGame(cs, GameFile, Stored, GameNumber)) return;
  const bool one_won = Game.PlayerOneScore > Game.PlayerTwoScore;
  const std::string& winner = one_won ? Game.PlayerOne : Game.PlayerTwo;
  // The win is credited before any bulletin is written: a bulletin that
  // cannot be written must not cost the winner his win.
  CreditWin(cs, winner);
  AnnounceWinner(cs, Game, one_won);
  if (one_won) {
    AddWinnersRow(
        cs, WinnersRow(Game.PlayerOne, Game.PlayerOneScore, Game.PlayerTwo, Game.PlayerTwoScore));
  } else {
    AddWinnersRow(
        cs, WinnersRow(Game.PlayerTwo, Game.PlayerTwoScore, Game.PlayerOne, Game.PlayerOneScore));
  }
  cs.Right(kPromptRight);
  cs.PausePrompt();
}

}  // namespace

void UpdateResults(CallState& cs, const GameRecord& Game, int32_t GameNumber, bool Ended,
                   const GameRecord* AsStored) {
  platform::RecordFile GameFile = OpenGameFile();
  if (Ended) EndGame(cs, GameFile, Game, AsStored != nullptr ? *AsStored : Game, GameNumber);
  WriteScoreBoard(cs, GameFile);
  WriteTopTen(cs);
}

void CreateWithRetry(CallState& cs, platform::TextWriter& file, const std::string& path) {
  const std::string resolved = platform::ResolvePath(path);
  int err = 0;
  const int n = AttemptWithRetry(
      cs, [&] { return file.TryCreate(resolved) ? 0 : errno; }, false, err);
  // The tenth attempt ends the call whatever its outcome.
  if (n == 0 || n == kCreateAttempts)
    platform::EndProgram(platform::EndReason::LockGaveUp, resolved);
}

}  // namespace vorlan
