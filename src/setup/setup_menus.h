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
void EditOrCreate(LocalScreen& screen, MenuTable& table, bool IsBatch);

// Clears the screen and draws a double-line frame from (Top, Left) to
// (25 - Top, 80 - Left); nothing when Left is greater than 80 - Left.
void DrawBox(LocalScreen& screen, int Left, int Top);
// Shows entries 1 .. Count, entry i at (Row + i, Col), its key highlighted.
void DrawMenu(LocalScreen& screen, const MenuTable& table, int Col, int Count, int Row);
// Shows the prompt at (Row, Col) and waits for Y or N; true for Y.
bool YesNo(LocalScreen& screen, int Col, int Row, std::string_view prompt);
// Shows the question at (Row, Col) and reads the answer on the row below,
// typed from column AnswerCol and counted from StartCol; both rows are
// cleared first.
void AskOnTwoRows(LocalScreen& screen, int Row, int Col, std::string_view question, int AnswerCol,
                  uint8_t StartCol, std::string& answer);
// Asks until the sysop confirms an answer with Y, and, when Numeric, the
// answer is a number as the door reads it. The answer is upper-cased.
void PromptConfirm(LocalScreen& screen, std::string_view prompt, std::string& answer, bool Numeric);

}  // namespace vorlan::setup
