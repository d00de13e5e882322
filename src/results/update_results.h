// Bringing the outcome of play into the data files and the bulletins.
#pragma once

#include <cstdint>
#include <string>

#include "data/call_state.h"
#include "platform/files.h"

namespace vorlan {

// After a turn that changed something: when Ended, the finished game is
// announced, recorded and removed; in every case the scoreboard and the
// top-ten bulletin are rewritten.
void UpdateResults(CallState& cs, const GameRecord& Game, int32_t GameNumber, bool Ended);

// Creates a text file for writing, trying again every half second while it
// is busy; the tenth attempt ends the program.
void CreateWithRetry(CallState& cs, platform::TextWriter& file, const std::string& path);

}  // namespace vorlan
