// The league's part of vorlan-web's page: the league games of this board's
// game file as a table in the look of the door's bulletins, so the page
// shows them beside the league top ten the tosser writes.
#pragma once

#include <string>

namespace vorlan::tools {

// The league games among the records of a game file's bytes (a game is the
// league's when one of its players carries his board, "ANN LEE@LAIR"), as a
// CP437 text with ANSI colours: the game's number on this board, each
// player with his board (`board` is this board's id, given to the names
// that carry none), his score and words played, and a mark on the players
// whose turn it is. Empty when there is no league game; a record cut short
// at the file's end is left out.
std::string LeagueGamesText(const std::string& game_file, const std::string& board);

}  // namespace vorlan::tools
