// Finding a game again after it was read. A game's number is its record's
// position, and another node's game end or purge can remove an earlier record
// at any moment, moving every later game down. Before a game is written back,
// it is therefore looked for again under the lock by what it was when read:
// the whole record, since two games of the same players may hold the same
// words. Records only ever move down (new games are appended), so the search
// runs from the old position towards the start.
#pragma once

#include <cstdint>
#include <functional>

#include "data/call_records.h"
#include "data/game_record.h"
#include "data/shared_record_file.h"

namespace vorlan::data {

// The same game: the record exactly as it was read.
bool SameGame(const GameRecord& a, const GameRecord& b);

// Where the game that was `as_read` at position `hint` lies now in the locked
// game file, or -1 when it has gone.
int32_t FindGame(SharedRecordFile& games, int32_t hint, const GameRecord& as_read);

// Writes, as one change (data/intent_log.h), the game record `game` at
// `position` of the game file and the caller's record, CurrentUser merged as
// WriteUserRecord merges it and then changed by `change`; both files are
// held locked by the caller, the game file's first. A kill leaves both as
// they were or both written: never a game whose list does not name it, or a
// turn passed on without its points.
void WriteGameAndCaller(CallRecords& cs, SharedRecordFile& games, int32_t position,
                        const GameRecord& game, SharedRecordFile& users,
                        const std::function<void(UserRecord&)>& change = {});

// The end of a turn: under the locks of both files, `game` is written where
// the game that was `as_read` at `hint` lies now, together with the caller's
// record (CurrentUser, its points already counted), as one change. A game
// that has gone is not written; the caller's record is. Answers the position
// written, or -1.
int32_t StoreTurn(CallRecords& cs, int32_t hint, const GameRecord& as_read, const GameRecord& game);

}  // namespace vorlan::data
