// Finding a game again after it was read. A game's number is its record's
// position, and another node's game end or purge can remove an earlier record
// at any moment, moving every later game down. Before a game is written back,
// it is therefore looked for again under the lock by what it was when read:
// the whole record, since two games of the same players may hold the same
// words. Records only ever move down (new games are appended), so the search
// runs from the old position towards the start.
#pragma once

#include <cstdint>

#include "data/call_state.h"
#include "data/game_record.h"
#include "data/shared_record_file.h"

namespace vorlan {

// The same game: the record exactly as it was read.
bool SameGame(const GameRecord& a, const GameRecord& b);

// Where the game that was AsRead at position `hint` lies now in the locked
// game file, or -1 when it has gone.
int32_t FindGame(SharedRecordFile& games, int32_t hint, const GameRecord& AsRead);

// Under a lock of the game file, writes Game where the game that was AsRead
// at `hint` lies now; writes nothing when it has gone. Answers the position
// written, or -1.
int32_t RewriteGameRecord(CallState& cs, int32_t hint, const GameRecord& AsRead,
                          const GameRecord& Game);

}  // namespace vorlan
