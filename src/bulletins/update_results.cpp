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

namespace vorlan::bulletins {

namespace {

constexpr uint8_t kAnnounceRow = 10;
constexpr uint8_t kAnnounceCol = 30;
constexpr int16_t kSecondLineRight = 40;
constexpr int16_t kPromptRight = 30;

void AddWin(data::UserRecord& user) {
  if (user.Wins < std::numeric_limits<int16_t>::max()) ++user.Wins;
}

// Stores the whole result of the game's end as one change (data/intent_log.h),
// under the locks of both files: the game leaves the game file and every
// user's list, the caller's record gets the turn's points (CurrentUser), the
// first record of the winner's name a win, and the winners' circle its row.
// A kill at any moment leaves the game as it was before the turn or all of
// this. Answers false when the game is no longer in the file.
bool StoreGameEnd(call::CallState& cs, const platform::RecordFile& game_file,
                  const data::GameRecord& stored_game, int32_t game_number,
                  const std::string& winner_name, const std::string& row) {
  data::SharedRecordFile games(cs,
                               platform::RecordFile::Open(game_file.Path(), data::kGameRecordSize));
  const int32_t at = FindGame(games, game_number, stored_game);
  if (at < 0) return false;
  data::SharedRecordFile users = LockUserFile(cs);
  data::IntentLog change(games.File(), users.File());
  removal::RemoveGameFromFiles(games, users, at, &change);

  // The caller's record and the winner's, as the removal leaves them; the
  // later write of a record in the change is the one that stays.
  const std::string name = winner_name.substr(0, data::kNameCapacity);
  const int32_t winner_at = FirstRecordNamed(users, name);
  const int32_t count = users.RecordCount();
  const int32_t caller_at = MergeCallerRecord(cs, users, [&](data::UserRecord& stored) {
    removal::RemoveGameFromSlots(stored, at);
    if (cs.UserRecordNumber == winner_at || (winner_at < 0 && stored.UserName == name)) {
      AddWin(stored);
    }
  });
  const auto size = static_cast<int64_t>(data::kUserRecordSize);
  change.WriteAt(users.File(), caller_at * size, EncodeUserRecord(cs.CurrentUser).data(),
                 data::kUserRecordSize);
  if (winner_at >= 0 && winner_at != caller_at && winner_at < count) {
    CreditWinner(users, change, winner_at, at);
  }

  const std::string trouble = AddWinnersRowTo(change, row);
  if (!trouble.empty()) cs.ReportTrouble(trouble);
  for (const data::IntentLog::TextFailure& f : change.Commit())
    ReportNotWritten(cs, f.path, f.error);
  return true;
}

void AnnounceWinner(call::CallState& cs, const data::GameRecord& game, bool player_one_won) {
  cs.ClearLines(kAnnounceRow, kAnnounceCol, 24);
  const std::string bold_cyan = std::string(strings::kBold) + std::string(strings::kCyan);
  if (player_one_won) {
    cs.SendLine(bold_cyan + "Congradulations " + std::string(strings::kGreen) + game.PlayerOne +
                std::string(strings::kCyan) + " you just beat ");
    cs.Right(kSecondLineRight);
    cs.SendLine(std::string(strings::kGreen) + game.PlayerTwo + std::string(strings::kReset));
  } else {
    cs.SendLine(bold_cyan + "Sorry " + std::string(strings::kGreen) + game.PlayerOne +
                std::string(strings::kCyan) + ", but ");
    cs.Right(kSecondLineRight);
    cs.SendLine(std::string(strings::kGreen) + game.PlayerTwo + std::string(strings::kCyan) +
                " Just beat you" + std::string(strings::kReset));
  }
}

void EndGame(call::CallState& cs, const platform::RecordFile& game_file,
             const data::GameRecord& game, const data::GameRecord& stored, int32_t game_number) {
  const GameOutcome outcome = OutcomeOf(game);
  if (!StoreGameEnd(cs, game_file, stored, game_number, outcome.Winner, outcome.Row)) return;
  AnnounceWinner(cs, game, outcome.PlayerOneWon);
  cs.Right(kPromptRight);
  cs.PausePrompt();
}

}  // namespace

void CreditWinner(data::SharedRecordFile& users, data::IntentLog& change, int32_t winner_at,
                  int32_t removed_at) {
  data::UserBytes bytes{};
  users.ReadRecord(winner_at, bytes.data());
  data::UserRecord winner = data::DecodeUserRecord(bytes.data());
  removal::RemoveGameFromSlots(winner, removed_at);
  AddWin(winner);
  change.WriteAt(users.File(), winner_at * static_cast<int64_t>(data::kUserRecordSize),
                 EncodeUserRecord(winner).data(), data::kUserRecordSize);
}

void UpdateResults(call::CallState& cs, const data::GameRecord& game, int32_t game_number,
                   bool ended, const data::GameRecord* as_stored) {
  platform::RecordFile game_file = data::OpenGameFile();
  if (ended) EndGame(cs, game_file, game, as_stored != nullptr ? *as_stored : game, game_number);
  WriteScoreBoard(cs, game_file);
  WriteTopTen(cs);
}

}  // namespace vorlan::bulletins
