// Column counting, word tracking and the redisplay of a long typed line.
#include "doorkit/typed_line.h"

#include <algorithm>

namespace vorlan::doorkit {

bool AddTypedKey(std::string& s, int& column, std::string& current_word, char key) {
  if (s.size() < kMaxTypedLine) s += key;
  ++column;
  char last = s.back();
  if (last != ' ' && column <= kWrapColumn) {
    current_word += last;
  } else if (last == ' ' && column < kWrapColumn) {
    current_word.clear();
  } else if (last == ' ' && column == kWrapColumn) {
    current_word.assign(1, ' ');
  }
  return column >= kWrapColumn;
}

TypedLineRedisplay PlanRedisplay(const std::string& s, int start_col, int row) {
  TypedLineRedisplay r;
  auto width = static_cast<uint8_t>(std::max(1, 79 - start_col));
  WrapText(s, r.Lines, width);
  r.Used = 0;
  while (r.Used < static_cast<int>(kWrapLines) &&
         !r.Lines[static_cast<std::size_t>(r.Used)].empty()) {
    ++r.Used;
  }
  if (r.Used == 0) r.Used = 1;
  // The text ends on row 22, so the row after it (where the row count then
  // stands) is still inside the input area.
  r.Top = std::max(1, kLastInputRow - r.Used);
  if (row != 0) r.Top = std::min(row, r.Top);
  r.Col = row != 0 ? start_col : start_col + 1;
  const std::string& last = r.Lines[static_cast<std::size_t>(r.Used - 1)];
  r.Column = start_col + static_cast<int>(last.size());
  std::size_t blank = last.rfind(' ');
  r.CurrentWord = blank == std::string::npos ? last : last.substr(blank + 1);
  r.LastRow = r.Top + r.Used - 1;
  r.RowCount = r.Top + r.Used;
  return r;
}

}  // namespace vorlan::doorkit
