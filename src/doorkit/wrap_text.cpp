// Word wrap used by the menu, the word dialog, the definitions and the line editor.
#include "doorkit/wrap_text.h"

namespace vorlan::doorkit {

void WrapText(std::string_view text, WrappedLines& lines, uint8_t w) {
  for (auto& l : lines) l.clear();
  if (w == 0) return;  // no width to fill: nothing can be placed
  std::size_t n = 0;
  while (!text.empty() && n < kWrapLines) {
    std::size_t cut;  // number of characters taken
    if (text.size() <= w) {
      cut = text.size();
    } else {
      // The last blank at a position <= `w` (1-based), i.e. index < `w`.
      std::size_t blank = text.substr(0, w).rfind(' ');
      cut = blank == std::string_view::npos ? w : blank + 1;
    }
    lines[n++] = std::string(text.substr(0, cut));
    text.remove_prefix(cut);
  }
}

}  // namespace vorlan::doorkit
