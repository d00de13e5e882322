// The command line and vorlan.cfg.
//
// vorlan.cfg holds eight lines: the drop file's path, then TurnsPerGame,
// DaysKeepGames, DaysKeepUsers, ComputerGamesPerDay, GamesPerPlayer,
// IdleMinutes and the board's name. Any error ends the program with a message
// on the local screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "call/call_state.h"
#include "platform/files.h"

namespace vorlan::driver {

// Reads the command words, the configuration file and the drop file. Does
// not return when one of them is missing or wrong.
void ReadConfiguration(call::CallState& cs, const std::vector<std::string>& words);

// The size of an open text file in bytes (the length a lock covers).
int32_t TextFileSize(platform::TextReader& file);

}  // namespace vorlan::driver
