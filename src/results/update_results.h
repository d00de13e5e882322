// Bringing the outcome of play into the bulletins, and the creation rule
// every bulletin shares.
#pragma once

#include <cstdint>
#include <string>

#include "data/call_state.h"
#include "platform/files.h"

namespace vorlan {

// After a turn that changed something: finds the game file (vorlstat.dat, in
// the current directory or along PATH), rewrites the scoreboard vorlan.sco
// from it and then the top-ten bulletin TOPTEN.BUL. The caller sees nothing.
//
// Game and GameNumber are not used yet, and Ended true does exactly what
// Ended false does: a finished game is not yet announced, entered in the
// winners bulletin, credited or removed from the game file.
void UpdateResults(CallState& cs, const GameRecord& Game, int32_t GameNumber, bool Ended);

// Creates a text file anew for writing, in the current directory unless the
// path says otherwise (an existing file whose name differs only in letter
// case is reused). A busy file is tried again: each attempt after the first
// is followed by a half-second wait, and the tenth attempt ends the call
// (exit code 0) whatever its outcome, so nine attempts count.
void CreateWithRetry(CallState& cs, platform::TextWriter& file, const std::string& path);

inline constexpr int kCreateAttempts = 10;
inline constexpr int kCreateRetryMs = 500;

}  // namespace vorlan
