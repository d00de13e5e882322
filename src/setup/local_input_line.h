// The sysop's line editor: the local twin of the door's line editor. Keys
// come only from the local keyboard and everything shows only on the local
// screen; there is no minute tick and no idle limit.
#pragma once

#include <cstdint>
#include <string>

#include "setup/local_screen.h"

namespace vorlan::setup {

// Reads a line into S (without the Enter). Typing starts at the cursor;
// StartCol is the column the editor counts from and where a word that
// reaches column 78 is carried to, on the row below (Row is the row typed
// on; 0 carries the word to the next line at StartCol instead).
void LocalInputLine(LocalScreen& screen, uint8_t StartCol, uint8_t Row, std::string& S);

}  // namespace vorlan::setup
