// Letter case as the door sees it: only the ASCII letters a to z have an
// upper case; every other byte (CP437 accents included) is left alone.
#pragma once

#include <cstdint>
#include <string>

namespace vorlan::strings {

// Letters a to z become A to Z; every other byte is left alone.
void UpperString(std::string& s);
// The same, answered as a new string.
std::string UpperCopy(std::string s);
// The same rule for one character (a key, a letter of a word).
char UpperChar(char c);
inline char UpperChar(uint8_t c) {
  return UpperChar(static_cast<char>(c));
}

}  // namespace vorlan::strings
