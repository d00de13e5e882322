// The sysop's screen as the setup utility draws on it: an 80 x 25 colour
// text screen with a cursor and a current colour that stay as they were left
// from one call to the next, and the sysop's keyboard.
//
// The terminal does not tell us where its cursor is, so the screen keeps its
// own account, as the PC's text screen did: a character written in column 80
// moves the cursor to column 1 of the next row (scrolling at the bottom), and
// a move to a place off the screen is not made at all. The colours are the
// PC's: text 0-15 with a blink bit, background 0-7.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"

namespace vorlan::setup {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr uint8_t kBlink = 0x80;
inline constexpr uint8_t kLightGrey = 7;

struct LocalScreen {
  LocalScreen(platform::Console& console, platform::Clock& clock)
      : Console(console), Clock(clock) {}

  platform::Console& Console;
  platform::Clock& Clock;
  int Row = 1;
  int Col = 1;
  uint8_t TextColour = kLightGrey;  // 0-15, with kBlink for blinking text
  uint8_t Background = 0;           // 0-7

  // The colours the terminal was last set to; -1 before the first.
  int ShownAttribute = -1;
};

// The ANSI colour setting of a PC attribute: bright text as bold bright
// colours, blink as blink, the background's low three bits.
std::string AnsiColours(uint8_t text_colour, uint8_t background);

// Shows text at the cursor in the current colours, moving the cursor as the
// PC screen would. Control characters other than bell, backspace, line feed
// and carriage return are shown as "?", so a file's bytes never reach the
// terminal as commands.
void ShowText(LocalScreen& screen, std::string_view text);
void ShowLineEnd(LocalScreen& screen);

// Clears the screen in the current background and homes the cursor.
void ClearScreen(LocalScreen& screen);
// Clears from the cursor to the end of its row in the current background.
void ClearToRowEnd(LocalScreen& screen);

void GotoRowCol(LocalScreen& screen, int row, int col);
void CursorRight(LocalScreen& screen, int n);
void CursorLeft(LocalScreen& screen, int n);
void CursorLineStart(LocalScreen& screen);
// Clears rows first_row .. end_row - 1 from column col to the end of the row,
// then puts the cursor at (first_row, col).
void ClearRows(LocalScreen& screen, int first_row, int col, int end_row);

// The sysop's keys. F1 ends the program at once, as it does in the door;
// the other extended keys have no use here and are read as 0.
bool LocalKeyWaiting(LocalScreen& screen);
uint8_t ReadLocalKey(LocalScreen& screen);
// Reads keys until one whose upper case is among `accepted`; returns that
// upper case. Other keys are ignored without echo.
char ReadChoice(LocalScreen& screen, std::string_view accepted);

}  // namespace vorlan::setup
