// The caller's own games file and the scoreboard vorlan.sco.
#pragma once

#include <string>

#include "data/call_state.h"

namespace vorlan {

// The name of a user's own games file: the letters and digits of the name,
// shortened to 8 characters, with ".SCO" (or ".sco" when shortened).
std::string YourGamesFileName(const std::string& UserName);

// Rewrites the user's own games file (and sets cs.YourGamesFileName);
// answers whether it is the user's turn in at least one game.
bool WriteYourGames(CallState& cs, UserRecord User);

// Rewrites vorlan.sco from the game file.
void WriteScoreBoard(CallState& cs);

}  // namespace vorlan
