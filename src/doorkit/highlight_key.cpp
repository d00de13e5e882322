// HighlightKey inserts the colour sequences around the first bracketed occurrence of a letter.
#include "doorkit/highlight_key.h"

namespace vorlan::doorkit {

void HighlightKey(char letter, std::string& line) {
  const std::string open = std::string("[") + letter;
  std::size_t at = line.find(open);
  if (at == std::string::npos) return;
  line.insert(at, "\x1b[32m");
  const std::string close = std::string(1, letter) + "]";
  std::size_t x = line.find(close);
  if (x == std::string::npos) return;
  line.insert(x, "\x1b[31m");
  x += 5 + 1;  // past ESC[31m and the letter
  line.insert(x, "\x1b[32m");
  x += 5 + 1;  // past ESC[32m and "]"
  line.insert(x, "\x1b[36m");
}

}  // namespace vorlan::doorkit
