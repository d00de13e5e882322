// The winners' circle winners.bul: a title, column heads and a top border,
// then one row per finished game, oldest first, and a bottom border that is
// always the last line. A new row goes in by rebuilding the file: the old
// lines are copied without the bottom border (every line holding its corner
// byte 0xBE is left out), the new row and a fresh border are added, and the
// rebuilt file replaces the old one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "call/call_state.h"
#include "data/game_record.h"
#include "data/intent_log.h"

namespace vorlan::bulletins {

inline constexpr const char* kWinnersFileName = "winners.bul";

// The three lines a new bulletin starts with.
std::vector<std::string> WinnersHead();
// A game's row: the winner's name and score first, the loser's second.
std::string WinnersRow(const std::string& winner, int16_t winner_score, const std::string& loser,
                       int16_t loser_score);
std::string WinnersBottom();

// A finished game's winner (player one with the higher score, else player
// two) and its row.
struct GameOutcome {
  bool PlayerOneWon = false;
  std::string Winner;
  std::string Row;
};
GameOutcome OutcomeOf(const data::GameRecord& game);

// Adds a row to winners.bul, found in the current directory or along PATH,
// or created in the current directory with its head. The rebuilt bulletin
// is written beside the file it replaces and renamed over it, so the
// bulletin is replaced whole or not at all, on whatever file system it lies.
// A bulletin that cannot be written is reported on the local screen and the
// call goes on; answers whether it was written.
bool AddWinnersRow(call::CallState& cs, const std::string& row);

// The text winners.bul is to hold with `row` added, and in `path` the file
// it replaces (or the new file's name in the current directory). A bulletin
// that cannot be read as a text file (TextFileTrouble) is left alone: the
// path is then empty and `trouble` says why.
std::string WinnersWithRow(const std::string& row, std::string& path, std::string& trouble);

// Puts winners.bul with `row` added into `change`, to be written with the
// rest of a game's end; answers the trouble (empty when none) of a bulletin
// that is left alone.
std::string AddWinnersRowTo(data::IntentLog& change, const std::string& row);

}  // namespace vorlan::bulletins
