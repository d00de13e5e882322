// Colouring of a bracketed choice letter: "[" and "]" green, the letter red,
// the text after it cyan.
#pragma once

#include <string>

namespace vorlan::doorkit {

// Colours the first "[" + letter + "]" of the line; other lines are unchanged.
void HighlightKey(char letter, std::string& line);

}  // namespace vorlan::doorkit
