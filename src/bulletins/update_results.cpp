// Rewriting the bulletins after play, and the end of a game.
#include "bulletins/update_results.h"

#include <cerrno>
#include <limits>

#include "bulletins/bulletin_file.h"
#include "bulletins/bulletin_text.h"
#include "bulletins/top_ten.h"
#include "bulletins/winners_bulletin.h"
#include "bulletins/your_games.h"
#include "data/game_identity.h"
#include "data/intent_log.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_file.h"
#include "platform/program_end.h"
#include "removal/remove_game.h"
#include "removal/shared_files.h"

namespace vorlan {

namespace {

using namespace bulletin;

constexpr uint8_t kAnnounceRow = 10;
constexpr uint8_t kAnnounceCol = 30;
constexpr int16_t kSecondLineRight = 40;
constexpr int16_t kPromptRight = 30;

void AddWin(UserRecord& user) {
  if (user.Wins < std::numeric_limits<int16_t>::max()) ++user.Wins;
}

// Stores the whole result of the game's end as one change (data/intent_log.h),
// under the locks of both files: the game leaves the game file and every
// user's list, the caller's record gets the turn's points (CurrentUser), the
// first record of the winner's name a win, and the winners' circle its row.
// A kill at any moment leaves the game as it was before the turn or all of
// this. Answers false when the game is no longer in the file.
bool StoreGameEnd(CallState& cs, const platform::RecordFile& GameFile, const GameRecord& Stored,
                  int32_t GameNumber, const std::string& Winner, const std::string& row) {
  SharedRecordFile games(cs, platform::RecordFile::Open(GameFile.Path(), kGameRecordSize));
  const int32_t at = FindGame(games, GameNumber, Stored);
  if (at < 0) return false;
  SharedRecordFile users = LockUserFile(cs);
  IntentLog change(games.File(), users.File());
  RemoveGameFromFiles(games, users, at, &change);

  // The caller's record and the winner's, as the removal leaves them; the
  // later write of a record in the change is the one that stays.
  const std::string name = Winner.substr(0, kNameCapacity);
  const int32_t winner_at = FirstRecordNamed(users, name);
  const int32_t count = users.RecordCount();
  const int32_t caller_at = MergeCallerRecord(cs, users, [&](UserRecord& stored) {
    RemoveGameFromSlots(stored, at);
    if (cs.UserRecordNumber == winner_at || (winner_at < 0 && stored.UserName == name)) {
      AddWin(stored);
    }
  });
  const auto size = static_cast<int64_t>(kUserRecordSize);
  change.WriteAt(users.File(), caller_at * size, EncodeUserRecord(cs.CurrentUser).data(),
                 kUserRecordSize);
  if (winner_at >= 0 && winner_at != caller_at && winner_at < count) {
    UserBytes bytes{};
    users.ReadRecord(winner_at, bytes.data());
    UserRecord winner = DecodeUserRecord(bytes.data());
    RemoveGameFromSlots(winner, at);
    AddWin(winner);
    change.WriteAt(users.File(), winner_at * size, EncodeUserRecord(winner).data(),
                   kUserRecordSize);
  }

  std::string bulletin;
  std::string trouble;
  const std::string text = WinnersWithRow(row, bulletin, trouble);
  if (trouble.empty()) {
    change.ReplaceText(bulletin, text);
  } else {
    cs.ReportTrouble(trouble);
  }
  for (const IntentLog::TextFailure& f : change.Commit()) ReportNotWritten(cs, f.path, f.error);
  return true;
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
  const bool one_won = Game.PlayerOneScore > Game.PlayerTwoScore;
  const std::string& winner = one_won ? Game.PlayerOne : Game.PlayerTwo;
  const std::string row =
      one_won
          ? WinnersRow(Game.PlayerOne, Game.PlayerOneScore, Game.PlayerTwo, Game.PlayerTwoScore)
          : WinnersRow(Game.PlayerTwo, Game.PlayerTwoScore, Game.PlayerOne, Game.PlayerOneScore);
  if (!StoreGameEnd(cs, GameFile, Stored, GameNumber, winner, row)) return;
  AnnounceWinner(cs, Game, one_won);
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

}  // namespace vorlan
