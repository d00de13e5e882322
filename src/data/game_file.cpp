// Game file access.
#include "data/game_file.h"

namespace vorlan {

// Stand-ins until the game file is read and written: no games.
void CountGames(CallState& cs) {
  cs.OpenGameAvailable = false;
  cs.GameTableCount = 1;
}

void WriteGameRecord(CallState&, int32_t, GameRecord) {}

}  // namespace vorlan
