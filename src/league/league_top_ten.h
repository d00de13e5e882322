// The league top ten, LEAGTOP.BUL: TOPTEN.BUL's layout, the players named
// with their boards ("ANN LEE@LAIR", cut to the name column), and no game
// numbers (a board's game numbers mean nothing on another board).
#pragma once

#include <string>
#include <vector>

#include "league/message.h"

namespace vorlan::league {

// Best first: more points, then more wins, then board and name.
void SortStandings(std::vector<StandingRow>& rows);

// The bulletin's text: 14 lines, CR LF, with the colours of TOPTEN.BUL.
std::string LeagueTopTenText(const std::vector<StandingRow>& rows);

// Replaces LEAGTOP.BUL in the current directory whole.
void WriteLeagueTopTen(const std::vector<StandingRow>& rows);

}  // namespace vorlan::league
