// Reading numbers from the configuration, the drop files and the caller's keys.
#include "strings/numbers.h"

#include <limits>

namespace vorlan::strings {

// Turns text into numbers with three separate readers that share no state and answer an empty
// optional for text they refuse, so a caller can tell a bad number from a zero. Each takes an
// optional sign first and then builds the value digit by digit, stopping at the first character
// that does not belong. They part ways on size: one refuses and then masks to a field width, one
// stops counting, one refuses outright.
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
  // A negative number wraps into the field: "-1" with 16 bits gives 65535. One too large for the
  // field loses its high bits: "300" with 8 bits gives 44.
  uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : ((1ull << bits) - 1);
  return static_cast<uint32_t>(stored & mask);
}

std::optional<long> ParseInteger(const std::string& s) {
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  if (i >= s.size()) return std::nullopt;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    // Below 100000000 there is room for one more digit, so "1234567890" gives 123456789; leading
    // zeros do not use up any of the nine.
    if (v < 100000000L) v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

std::optional<int32_t> ReadNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  const std::size_t end = text.find_last_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  // Catches a sign with no digits after it, such as "+" or "- ".
  if (i > end) return std::nullopt;
  int64_t n = 0;
  for (; i <= end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + (text[i] - '0');
    // Tested before the sign is applied, so -2147483648 is refused as well. Stopping here also
    // keeps n far from the 64-bit limit however long the text is.
    if (n > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -n : n);
}

}  // namespace vorlan::strings
