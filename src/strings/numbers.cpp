// Reading the numbers of vorlan.cfg.
#include "strings/numbers.h"

namespace vorlan {

std::optional<uint32_t> ParseSettingNumber(const std::string& text, int bits) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i >= text.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * (hex ? 16u : 10u) + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFull) return std::nullopt;  // beyond a 32-bit number
  }
  uint64_t stored = negative ? (~value + 1) : value;
  uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : ((1ull << bits) - 1);
  return static_cast<uint32_t>(stored & mask);
}

}  // namespace vorlan
