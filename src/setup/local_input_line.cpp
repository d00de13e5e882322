// The local line editor. It counts columns and carries words over exactly as
// the door's editor does, so a long answer wraps the same way on both.
#include "setup/local_input_line.h"

#include <algorithm>

#include "doorkit/keys.h"
#include "doorkit/wrap_text.h"

namespace vorlan::setup {

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr int kWrapColumn = 78;
constexpr int kLastInputRow = 23;

}  // namespace

void LocalInputLine(LocalScreen& screen, uint8_t StartCol, uint8_t Row, std::string& S) {
  S.clear();
  int Column = StartCol;
  std::string CurrentWord;
  int RowCount = Row;
  int row = Row;
  for (;;) {
    uint8_t key = ReadLocalKey(screen);
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      // Nothing to take back: the cursor stays off the prompt before it.
      if (S.empty()) continue;
      S.pop_back();
      ShowText(screen, "\b \b");
      --Column;
      continue;
    }
    // Other control keys (and the extended keys, read as 0) are neither
    // stored nor shown.
    if (key < 32) continue;

    if (S.size() < kMaxLine) S += static_cast<char>(key);
    ++Column;
    char last = S.back();
    if (last != ' ' && Column <= kWrapColumn) {
      CurrentWord += last;
    } else if (last == ' ' && Column < kWrapColumn) {
      CurrentWord.clear();
    } else if (last == ' ' && Column == kWrapColumn) {
      CurrentWord.assign(1, ' ');
    }
    if (Column < kWrapColumn) {
      ShowText(screen, std::string(1, static_cast<char>(key)));
    } else {
      // Carry the word being typed over to the next row.
      bool blank = CurrentWord == " ";
      if (!blank) CursorLeft(screen, static_cast<int>(CurrentWord.size()));
      ShowText(screen, std::string(CurrentWord.size(), ' '));
      ++RowCount;
      if (Row == 0) {
        // Without a row to address, the word goes to the start of the next
        // line, behind StartCol columns.
        ShowLineEnd(screen);
        CursorRight(screen, StartCol);
      } else {
        ++row;
        GotoRowCol(screen, row, StartCol);
      }
      if (!blank) ShowText(screen, CurrentWord);
      Column = StartCol + (blank ? 0 : static_cast<int>(CurrentWord.size()));
      CurrentWord.clear();
    }

    if (RowCount > kLastInputRow) {
      // Too many rows: show the whole line again in a fresh area that ends
      // above the bottom rows, and go on typing behind it.
      uint8_t width = static_cast<uint8_t>(std::max(1, 79 - StartCol));
      WrappedLines lines;
      WrapText(S, lines, width);
      int used = 0;
      while (used < static_cast<int>(kWrapLines) &&
             !lines[static_cast<std::size_t>(used)].empty()) {
        ++used;
      }
      if (used == 0) used = 1;
      int top = std::max(1, kLastInputRow - used);
      if (Row != 0) top = std::min<int>(Row, top);
      ClearRows(screen, top, StartCol, kLastInputRow + 1);
      int col = Row != 0 ? StartCol : StartCol + 1;
      for (int i = 0; i < used; ++i) {
        GotoRowCol(screen, top + i, col);
        ShowText(screen, lines[static_cast<std::size_t>(i)]);
      }
      const std::string& lastLine = lines[static_cast<std::size_t>(used - 1)];
      Column = StartCol + static_cast<int>(lastLine.size());
      std::size_t space = lastLine.rfind(' ');
      CurrentWord = space == std::string::npos ? lastLine : lastLine.substr(space + 1);
      row = top + used - 1;
      RowCount = top + used;
    }
  }
  ShowLineEnd(screen);
}

}  // namespace vorlan::setup
