// The game file vorlstat.dat: loading it into the game table, writing one
// record, and the two questions every Part asks of a game: whose turn it is
// and whether it is open for a challenge.
//
// Both routines find the file as every reader does (the current directory,
// then along PATH) and work inside the locking bracket of SharedRecordFile.
#pragma once

#include <cstdint>
#include <string>

#include "data/call_records.h"
#include "platform/files.h"

namespace vorlan::data {

// Opens vorlstat.dat, found in the current directory or along PATH; one
// found nowhere is created empty in the current directory first.
platform::RecordFile OpenGameFile();

// Reads the game file into the game table: record k - 1 into entry k
// (GameTable[k - 1]); entries past the last record are emptied. Sets
// OpenGameAvailable when some game read is open for a challenge by the
// caller (DoorInfo's CallerName), and GameTableCount to the records read
// + 1. Creates an empty file in the current directory when there is none.
//
// The table holds kGameTableSize games. A file of more records is read only
// that far: the menu counts, offers and shows the first kGameTableSize games,
// GameTableCount is then kGameTableSize + 1 (no entry left for a new game),
// and the records beyond stay in the file untouched.
void CountGames(CallRecords& cs, const std::string& caller_name);

// True when the game file no longer holds what CountGames last read into the
// game table: another node has started, taken, played or ended a game since.
bool GameFileChanged(CallRecords& cs);

// Writes one game record at a 0-based position of the game file; the
// position just past the last record appends.
void WriteGameRecord(CallRecords& cs, int32_t position, const GameRecord& record);

// It is `name`'s turn in the game: he is player one, no word waits for
// player two and the game has a player two; or he is player two, no word
// waits for player one and the game has a player one.
bool IsTurnOf(const GameRecord& game, const std::string& name);

// The game has no player two yet and was started by someone other than `name`.
bool IsOpenFor(const GameRecord& game, const std::string& name);

}  // namespace vorlan::data
