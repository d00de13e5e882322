// The sysop's line editor: the local twin of the door's line editor. Keys
// come only from the local keyboard and everything shows only on the local
// screen; there is no minute tick and no idle limit.
#pragma once

#include <cstdint>
#include <string>

#include "setup/local_screen.h"

namespace vorlan::setup {

// Reads a line into `line` (without the Enter). Typing starts at the
// cursor; start_col is the column the editor counts from and where a word
// that reaches column 78 is carried to, on the row below (first_row is the
// row typed on; 0 carries the word to the next line at start_col instead).
void LocalInputLine(LocalScreen& screen, uint8_t start_col, uint8_t first_row, std::string& line);

}  // namespace vorlan::setup
