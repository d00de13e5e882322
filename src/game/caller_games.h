// The games between callers, as the main menu leads into them: starting a
// game (S), accepting another caller's open game and playing its first turn
// (C), and playing a turn in one of the caller's games where it is his turn
// (L).
//
// Several nodes play in the same game file at once, and a game's number is
// its record's position, which another node's game end or purge can lower at
// any moment. So a game chosen from a list is looked for again under the
// lock by its players and words, and written back after the turn wherever it
// lies then; a game that has gone is never written over another. The
// caller's own game list changes only in the user file, under the game
// file's lock, at the moment the game file changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "call/call_state.h"
#include "data/game_record.h"
#include "game/guess_turn.h"

namespace vorlan::game {

// Whose turn it is in `game` for the caller `name` (compared exactly):
// kPlayerOneGuesses when he is player one, no word waits for player two and
// the game has a player two; kPlayerTwoGuesses when he is player two, no word
// waits for player one and the game has a player one; nothing when it is not
// his turn. The main menu offers L by the same rule.
std::optional<GuessKind> TurnKind(const data::GameRecord& game, const std::string& name);

// The games a caller may be in at once: GamesPerPlayer, but never more than
// the 75 slots of a user record. The sorry line names this limit.
int GamesLimit(const call::CallState& cs);

// The largest game file the door works with: the menu's game table holds
// this many games.
inline constexpr int32_t kMostGames = static_cast<int32_t>(data::kGameTableSize);

void StartGame(call::CallState& cs);
void ChallengeUser(call::CallState& cs);
void PlayYourGames(call::CallState& cs);

}  // namespace vorlan::game
