// Column counting, word tracking and the redisplay of a long typed line.
#include "doorkit/typed_line.h"

#include <algorithm>

namespace vorlan::doorkit {

bool AddTypedKey(std::string& S, int& Column, std::string& CurrentWord, char key) {
  if (S.size() < kMaxTypedLine) S += key;
  ++Column;
  char last = S.back();
  if (last != ' ' && Column <= kWrapColumn) {
    CurrentWord += last;
  } else if (last == ' ' && Column < kWrapColumn) {
    CurrentWord.clear();
  } else if (last == ' ' && Column == kWrapColumn) {
    CurrentWord.assign(1, ' ');
  }
  return Column >= kWrapColumn;
}

TypedLineRedisplay PlanRedisplay(const std::string& S, int StartCol, int Row) {
  TypedLineRedisplay r;
  auto width = static_cast<uint8_t>(std::max(1, 79 - StartCol));
  WrapText(S, r.Lines, width);
  r.Used = 0;
  while (r.Used < static_cast<int>(kWrapLines) &&
         !r.Lines[static_cast<std::size_t>(r.Used)].empty()) {
    ++r.Used;
  }
  if (r.Used == 0) r.Used = 1;
  // The text ends on row 22, so the row after it (where the row count then
  // stands) is still inside the input area.
  r.Top = std::max(1, kLastInputRow - r.Used);
  if (Row != 0) r.Top = std::min(Row, r.Top);
  r.Col = Row != 0 ? StartCol : StartCol + 1;
  const std::string& last = r.Lines[static_cast<std::size_t>(r.Used - 1)];
  r.Column = StartCol + static_cast<int>(last.size());
  std::size_t blank = last.rfind(' ');
  r.CurrentWord = blank == std::string::npos ? last : last.substr(blank + 1);
  r.LastRow = r.Top + r.Used - 1;
  r.RowCount = r.Top + r.Used;
  return r;
}

}  // namespace vorlan::doorkit
