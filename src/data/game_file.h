// The game file vorlstat.dat: loading it into the game table and writing one record.
#pragma once

#include <cstdint>

#include "data/call_state.h"

namespace vorlan {

// Reads the game file into the game table, sets OpenGameAvailable and
// GameTableCount (records read + 1); creates an empty file when there is none.
void CountGames(CallState& cs);

// Writes one game record at a 0-based position of the game file.
void WriteGameRecord(CallState& cs, int32_t position, GameRecord record);

}  // namespace vorlan
