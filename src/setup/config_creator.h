// Creating the door's configuration file by questions. The file has the
// eight lines the door reads at start-up: the drop file's path, the six
// numbers and the board's name, each upper-cased.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "setup/local_screen.h"

namespace vorlan::setup {

// Asks for a configuration file's name and the answers, and writes it.
void CreateConfig(LocalScreen& screen);

// Asks for lines 2 to 8 and writes them to the open file.
void AskConfigValues(LocalScreen& screen, platform::TextWriter& file);

// Asks at (10, prompt_col) for the name of a file to create until its
// directory exists and its upper-cased name ends in `ending` (CFG or BAT).
// Returns the path to create: the upper-cased name, with each part that
// differs from an existing one only in letter case taken as it exists.
std::string AskFileToCreate(LocalScreen& screen, int prompt_col, std::string_view prompt,
                            std::string_view ending);

}  // namespace vorlan::setup
