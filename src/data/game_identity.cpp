// Finding a game again by its players and words, and writing it back there.
#include "data/game_identity.h"

#include <algorithm>

#include "data/game_file.h"

namespace vorlan {

// The whole record, scores, counts and dates included: two games of the same
// players can hold the same words (a small dictionary), and a turn written
// into the other one would cost both games their state.
bool SameGame(const GameRecord& a, const GameRecord& b) { return a == b; }

int32_t FindGame(SharedRecordFile& games, int32_t hint, const GameRecord& AsRead) {
  GameBytes bytes{};
  for (int32_t n = std::min(hint, games.RecordCount() - 1); n >= 0; --n) {
    games.ReadRecord(n, bytes.data());
    if (SameGame(DecodeGameRecord(bytes.data()), AsRead)) return n;
  }
  return -1;
}

int32_t RewriteGameRecord(CallState& cs, int32_t hint, const GameRecord& AsRead,
                          const GameRecord& Game) {
  SharedRecordFile games(cs, OpenGameFile());
  const int32_t at = FindGame(games, hint, AsRead);
  if (at >= 0) {
    cs.NoteGameChange(GameChange::Turn, &AsRead, Game);
    games.WriteRecord(at, EncodeGameRecord(Game).data());
  }
  return at;
}

}  // namespace vorlan
