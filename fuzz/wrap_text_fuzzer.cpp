// Word wrap on any text and width (the first byte). The lines are the text's
// beginning cut in order, none wider than the width, each cut after a blank
// unless its piece has no blank within the width, and the unused lines empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "doorkit/wrap_text.h"
#include "fuzz_input.h"

using namespace vorlan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  uint8_t width = data[0];
  std::string_view text = fuzz::AsText(data + 1, size - 1);
  vorlan::doorkit::WrappedLines lines;
  lines.fill("stale");
  vorlan::doorkit::WrapText(text, lines, width);

  std::string_view rest = text;
  bool ended = false;
  for (const std::string& line : lines) {
    if (line.empty()) {
      ended = true;
      continue;
    }
    fuzz::Check(!ended, "no line after an empty one");
    fuzz::Check(line.size() <= width, "no line wider than the width");
    fuzz::Check(rest.substr(0, line.size()) == line, "lines are the text in order");
    rest.remove_prefix(line.size());
    if (!rest.empty() && line.back() != ' ') {
      fuzz::Check(line.size() == width && line.find(' ') == std::string::npos,
                  "a line is cut after a blank unless it has none");
    }
  }
  if (width > 0 && text.size() <= width) fuzz::Check(lines[0] == text, "a short text is one line");
  fuzz::Check(rest.empty() || !lines[vorlan::doorkit::kWrapLines - 1].empty() || width == 0,
              "text is dropped only beyond the last line");
  return 0;
}
