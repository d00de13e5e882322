// Upper case for ASCII letters only.
#include "strings/letter_case.h"

namespace vorlan::strings {

char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c & ~0x20) : c;
}

void UpperString(std::string& s) {
  for (char& c : s) c = UpperChar(c);
}

std::string UpperCopy(std::string s) {
  UpperString(s);
  return s;
}

}  // namespace vorlan::strings
