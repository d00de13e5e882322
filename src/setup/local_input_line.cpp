// The local line editor. It counts columns and carries words over exactly as
// the door's editor does, so a long answer wraps the same way on both.
#include "setup/local_input_line.h"

#include "doorkit/keys.h"
#include "doorkit/typed_line.h"

namespace vorlan::setup {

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

    if (!AddTypedKey(S, Column, CurrentWord, static_cast<char>(key))) {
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
      TypedLineRedisplay again = PlanRedisplay(S, StartCol, Row);
      ClearRows(screen, again.Top, StartCol, kLastInputRow + 1);
      for (int i = 0; i < again.Used; ++i) {
        GotoRowCol(screen, again.Top + i, again.Col);
        ShowText(screen, again.Lines[static_cast<std::size_t>(i)]);
      }
      Column = again.Column;
      CurrentWord = again.CurrentWord;
      row = again.LastRow;
      RowCount = again.RowCount;
    }
  }
  ShowLineEnd(screen);
}

}  // namespace vorlan::setup
