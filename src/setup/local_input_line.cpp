// The local line editor. It counts columns and carries words over exactly as
// the door's editor does, so a long answer wraps the same way on both.
#include "setup/local_input_line.h"

#include "doorkit/keys.h"
#include "doorkit/typed_line.h"

namespace vorlan::setup {

void LocalInputLine(LocalScreen& screen, uint8_t start_col, uint8_t first_row, std::string& line) {
  line.clear();
  int column = start_col;
  std::string current_word;
  int row_count = first_row;
  int row = first_row;
  for (;;) {
    uint8_t key = ReadLocalKey(screen);
    if (key == doorkit::kKeyEnter) break;
    if (key == doorkit::kKeyBackspace) {
      // Nothing to take back: the cursor stays off the prompt before it.
      if (line.empty()) continue;
      line.pop_back();
      ShowText(screen, "\b \b");
      --column;
      continue;
    }
    // Other control keys (and the extended keys, read as 0) are neither
    // stored nor shown.
    if (key < 32) continue;

    if (!doorkit::AddTypedKey(line, column, current_word, static_cast<char>(key))) {
      ShowText(screen, std::string(1, static_cast<char>(key)));
    } else {
      // Carry the word being typed over to the next row.
      bool blank = current_word == " ";
      if (!blank) CursorLeft(screen, static_cast<int>(current_word.size()));
      ShowText(screen, std::string(current_word.size(), ' '));
      ++row_count;
      if (first_row == 0) {
        // Without a row to address, the word goes to the start of the next
        // line, behind start_col columns.
        ShowLineEnd(screen);
        CursorRight(screen, start_col);
      } else {
        ++row;
        GotoRowCol(screen, row, start_col);
      }
      if (!blank) ShowText(screen, current_word);
      column = start_col + (blank ? 0 : static_cast<int>(current_word.size()));
      current_word.clear();
    }

    if (row_count > doorkit::kLastInputRow) {
      // Too many rows: show the whole line again in a fresh area that ends
      // above the bottom rows, and go on typing behind it.
      doorkit::TypedLineRedisplay again = doorkit::PlanRedisplay(line, start_col, first_row);
      ClearRows(screen, again.Top, start_col, doorkit::kLastInputRow + 1);
      for (int i = 0; i < again.Used; ++i) {
        GotoRowCol(screen, again.Top + i, again.Col);
        ShowText(screen, again.Lines[static_cast<std::size_t>(i)]);
      }
      column = again.Column;
      current_word = again.CurrentWord;
      row = again.LastRow;
      row_count = again.RowCount;
    }
  }
  ShowLineEnd(screen);
}

}  // namespace vorlan::setup
