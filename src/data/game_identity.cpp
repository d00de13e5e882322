// Finding a game again by its players and words, and writing it back there.
#include "data/game_identity.h"

#include <algorithm>

#include "data/game_file.h"
#include "data/intent_log.h"
#include "data/user_file.h"

namespace vorlan::data {

// The whole record, scores, counts and dates included: two games of the same
// players can hold the same words (a small dictionary), and a turn written
// into the other one would cost both games their state.
bool SameGame(const GameRecord& a, const GameRecord& b) {
  return a == b;
}

int32_t FindGame(SharedRecordFile& games, int32_t hint, const GameRecord& as_read) {
  GameBytes bytes{};
  for (int32_t n = std::min(hint, games.RecordCount() - 1); n >= 0; --n) {
    games.ReadRecord(n, bytes.data());
    if (SameGame(DecodeGameRecord(bytes.data()), as_read)) return n;
  }
  return -1;
}

void WriteGameAndCaller(CallRecords& cs, SharedRecordFile& games, int32_t position,
                        const GameRecord& game, SharedRecordFile& users,
                        const std::function<void(UserRecord&)>& change) {
  IntentLog both(games.File(), users.File());
  both.WriteAt(games.File(), static_cast<int64_t>(position) * static_cast<int64_t>(kGameRecordSize),
               EncodeGameRecord(game).data(), kGameRecordSize);
  const int32_t at = MergeCallerRecord(cs, users);
  if (change) change(cs.CurrentUser);
  both.WriteAt(users.File(), static_cast<int64_t>(at) * static_cast<int64_t>(kUserRecordSize),
               EncodeUserRecord(cs.CurrentUser).data(), kUserRecordSize);
  both.Commit();
}

int32_t StoreTurn(CallRecords& cs, int32_t hint, const GameRecord& as_read,
                  const GameRecord& game) {
  SharedRecordFile games(cs, OpenGameFile());
  const int32_t at = FindGame(games, hint, as_read);
  SharedRecordFile users = LockUserFile(cs);
  if (at < 0) {
    WriteUserRecord(cs, users);
  } else {
    cs.NoteGameChange(GameChange::Turn, &as_read, game);
    WriteGameAndCaller(cs, games, at, game, users);
  }
  return at;
}

}  // namespace vorlan::data
