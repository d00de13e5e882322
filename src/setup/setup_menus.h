// The setup utility's menus and the helpers its questions share.
//
// `vorlan SETUP` opens the main menu on the sysop's screen before the door
// reads its configuration: from there the sysop creates or edits the
// configuration file and the batch file that starts the door.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "setup/local_screen.h"

namespace vorlan::setup {

// The entries of a menu, shared by all menus; entry i is at index i - 1.
// Each entry has its key letter second, in square brackets ("[B]atch file ").
inline constexpr std::size_t kMenuEntries = 21;
using MenuTable = std::array<std::string, kMenuEntries>;

// Runs the utility on the given console and returns when the sysop quits,
// leaving the terminal in its plain colours.
void RunSetupUtility(platform::Console& console, platform::Clock& clock);

// The utility's main menu; returns when the sysop chooses Quit.
void SetupMain(LocalScreen& screen);
// The second menu for one kind of file: edit, create or quit.
void EditOrCreate(LocalScreen& screen, MenuTable& table, bool is_batch);

// Clears the screen and draws a double-line frame from (top, left) to
// (25 - top, 80 - left); nothing when left is greater than 80 - left.
void DrawBox(LocalScreen& screen, int left, int top);
// Shows entries 1 .. count, entry i at (row + i, col), its key highlighted.
void DrawMenu(LocalScreen& screen, const MenuTable& table, int col, int count, int row);
// Shows the prompt at (row, col) and waits for Y or N; true for Y.
bool YesNo(LocalScreen& screen, int col, int row, std::string_view prompt);
// Shows the question at (row, col) and reads the answer on the row below,
// typed from column answer_col and counted from start_col; both rows are
// cleared first.
void AskOnTwoRows(LocalScreen& screen, int row, int col, std::string_view question, int answer_col,
                  uint8_t start_col, std::string& answer);
// Asks until the sysop confirms an answer with Y, and, when numeric, the
// answer is a number as the door reads it. The answer is upper-cased.
void PromptConfirm(LocalScreen& screen, std::string_view prompt, std::string& answer, bool numeric);

}  // namespace vorlan::setup
