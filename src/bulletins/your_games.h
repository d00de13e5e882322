// The two game tables: the scoreboard vorlan.sco, every game in the game
// file, and a caller's own games file, the games of one user. Both share one
// layout of 79 columns: player one's name, score and last date, then player
// two's; an open game shows an empty player two with 0 points.
#pragma once

#include <string>
#include <vector>

#include "call/call_state.h"
#include "platform/files.h"

namespace vorlan::bulletins {

inline constexpr const char* kScoreBoardFileName = "vorlan.sco";

// The name of a user's own games file, from the ASCII letters and digits of
// the name alone: up to 8 of them followed by ".SCO"; more are shortened to
// their first 6 and the two before the last, followed by ".sco".
std::string YourGamesFileName(const std::string& user_name);

// Rewrites the user's own games file in the current directory (and sets
// cs.YourGamesFileName) under a lock of the game file; answers whether it is
// the user's turn in at least one of them: a game in which the other player
// has joined and the word he is to guess is still to be entered.
//
// For the caller himself (`user` named as CurrentUser) the list is the user
// file's, taken under the game file's lock and the user file's: a game of the
// file that names him as a player but is missing from his GameSlots (a call
// cut off between the two writes) is added back while a slot is free, a slot
// that names no game of the file goes, and his record is written. A caller in no game gets no file,
// and false.
bool WriteYourGames(call::CallState& cs, data::UserRecord user);

// The rule by which a list is mended from the game file of `games` records:
// a slot that names no game of it (-1, left by a call cut off while a game
// ended or a purge ran) goes, the later slots moving up, and each game of
// `own` (the games that name the user as a player) the list does not name is
// added while a slot is free.
void RepairGameList(data::UserRecord& user, const std::vector<int32_t>& own, int32_t games);

// Rewrites vorlan.sco in the current directory from the game file, which is
// read again from its start under a lock, and closes `game_file`.
void WriteScoreBoard(call::CallState& cs, platform::RecordFile& game_file);

}  // namespace vorlan::bulletins
