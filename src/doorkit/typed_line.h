// The bookkeeping of a line being typed, shared by the door's line editor
// and the setup utility's local one: the text, the column counted from the
// start column, the word being typed (carried to the next row when the
// column reaches 78), and the fresh area a line is shown in again when it
// has run past row 23.
#pragma once

#include <string>

#include "doorkit/wrap_text.h"

namespace vorlan::doorkit {

inline constexpr std::size_t kMaxTypedLine = 255;
inline constexpr int kWrapColumn = 78;
inline constexpr int kLastInputRow = 23;

// Adds a key of code 32 or more: stored while the text holds fewer than 255
// characters, counted in any case. True when the column has reached the wrap
// column: the word is then carried over instead of the key being shown.
bool AddTypedKey(std::string& s, int& column, std::string& current_word, char key);

// Where the whole text is shown again once the rows typed on have passed
// row 23, and how typing goes on behind it.
struct TypedLineRedisplay {
  WrappedLines Lines;
  int Used = 1;  // lines of Lines shown
  int Top = 1;   // the row of the first; the area cleared runs to row 23
  int Col = 1;   // the column each line is written at
  // The editor's state after it.
  int Column = 0;
  std::string CurrentWord;
  int LastRow = 1;
  int RowCount = 1;
};
TypedLineRedisplay PlanRedisplay(const std::string& s, int start_col, int row);

}  // namespace vorlan::doorkit
