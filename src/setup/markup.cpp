// Colour markup: the colour names, the markup walk and key highlighting.
#include "setup/markup.h"

#include <array>

#include "strings/letter_case.h"

namespace vorlan::setup {

namespace {

// Turns colour codes embedded in text into changes of a LocalScreen's colours. WriteMarkup sends
// the plain stretches between codes to ShowText and sets the colours in between, so a stretch
// appears in the colours in force when its turn comes. ColourCode answers a name's place in
// kColourNames, which makes the order of that table the colour value itself. MarkupKey only
// inserts codes into a string; WriteMarkup must still show the result.
constexpr std::array<std::string_view, 16> kColourNames = {"BLA", "BLU", "GRE", "CYA", "RED", "MAG",
                                                           "BRO", "LIG", "DAG", "LIB", "LGR", "LIC",
                                                           "LIR", "LIM", "YEL", "WHI"};

constexpr std::size_t kMarkupLength = 5;

}  // namespace

uint8_t ColourCode(std::string_view name) {
  std::string upper(name);
  strings::UpperString(upper);
  for (std::size_t i = 0; i < kColourNames.size(); ++i) {
    if (upper == kColourNames[i]) return static_cast<uint8_t>(i);
  }
  return kNotAColour;
}

void WriteMarkup(LocalScreen& screen, std::string_view text) {
  std::size_t plain_from = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    uint8_t code = text[i] == '@' ? ColourCode(text.substr(i + 1, 3)) : kNotAColour;
    if (code == kNotAColour) {
      ++i;
      continue;
    }
    ShowText(screen, text.substr(plain_from, i - plain_from));
    char selector = i + 4 < text.size() ? strings::UpperChar(text[i + 4]) : '\0';
    if (selector == 'F') {
      screen.TextColour = code;
    } else if (selector == 'B') {
      // Backgrounds stop at 7, so a bright name falls back to its dark colour: LIM is 13, and 13 &
      // 7 gives 5, the code of MAG.
      screen.Background = code & 7;
    } else if (selector == '^') {
      screen.TextColour = static_cast<uint8_t>(code | kBlink);
    }
    // The five characters are skipped even when the selector is unknown or absent; the colours
    // then stay as they were.
    i += kMarkupLength;
    plain_from = i;
  }
  // A name at the very end without its selector, as in "ab@lic", puts plain_from at 7 in a text of
  // 6 characters, where substr would throw.
  if (plain_from < text.size()) ShowText(screen, text.substr(plain_from));
}

void WriteMarkupLine(LocalScreen& screen, std::string_view text) {
  WriteMarkup(screen, text);
  ShowLineEnd(screen);
}

void MarkupKey(char letter, char open_char, char close_char, bool no_trail, std::string& text) {
  std::size_t open = text.find(std::string{open_char, letter});
  if (open == std::string::npos) return;
  std::size_t key = text.find(std::string{letter, close_char}, open + 1);
  if (key == std::string::npos) return;
  // From the back, so the earlier places stay where they are.
  if (!no_trail) text.insert(key + 2, "@licf");
  text.insert(key + 1, "@yelf");
  text.insert(key, "@lirf");
  text.insert(open, "@yelf");
}

}  // namespace vorlan::setup
