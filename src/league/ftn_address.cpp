// Reading and writing FTN addresses.
#include "league/ftn_address.h"

namespace vorlan::league {

namespace {

// Five digits are enough for 32767 and keep a number at 99999 or less, which an int holds without
// overflow.
constexpr std::size_t kMaxDigits = 5;

// Reads the decimal number at the start of `rest`, advancing past it.
std::optional<int> TakeNumber(std::string_view& rest) {
  std::size_t n = 0;
  while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
  // Digits are counted before they are converted, so leading zeros count too: "002" gives 2, while
  // "000005020" is refused. On refusal `rest` has not moved.
  if (n == 0 || n > kMaxDigits) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < n; ++i) value = value * 10 + (rest[i] - '0');
  rest.remove_prefix(n);
  return value;
}

bool Take(std::string_view& rest, char c) {
  if (rest.empty() || rest.front() != c) return false;
  rest.remove_prefix(1);
  return true;
}

FtnAddressParse Fail(std::string_view text, const std::string& why) {
  return {std::nullopt, "bad FTN address \"" + std::string(text) + "\": " + why};
}

}  // namespace

FtnAddressParse ParseFtnAddress(std::string_view text) {
  constexpr const char* kShape = "expected zone:net/node or zone:net/node.point";
  std::string_view rest = text;
  FtnAddress a;
  auto zone = TakeNumber(rest);
  if (!zone || !Take(rest, ':')) return Fail(text, kShape);
  auto net = TakeNumber(rest);
  if (!net || !Take(rest, '/')) return Fail(text, kShape);
  auto node = TakeNumber(rest);
  if (!node) return Fail(text, kShape);
  // Starting at 0 lets an address without a point through; a "." with no number after it makes
  // this empty, which is refused below.
  std::optional<int> point = 0;
  if (Take(rest, '.')) point = TakeNumber(rest);
  if (!point || !rest.empty()) {
    if (!rest.empty() && rest.front() == '@') return Fail(text, "no @domain here");
    return Fail(text, kShape);
  }
  a.zone = *zone;
  a.net = *net;
  a.node = *node;
  a.point = *point;
  // Ranges are checked only once the whole text has the right shape, so "0:5020/999x" is answered
  // with the expected form and not with the zone's range.
  if (a.zone < 1 || a.zone > kMaxFtnZone) {
    return Fail(text, "zone must be 1 to " + std::to_string(kMaxFtnZone));
  }
  if (a.net < 1 || a.net > kMaxFtnNumber) {
    return Fail(text, "net must be 1 to " + std::to_string(kMaxFtnNumber));
  }
  // No lower bound is needed for node and point, since TakeNumber takes no sign.
  if (a.node > kMaxFtnNumber) {
    return Fail(text, "node must be 0 to " + std::to_string(kMaxFtnNumber));
  }
  if (a.point > kMaxFtnNumber) {
    return Fail(text, "point must be 0 to " + std::to_string(kMaxFtnNumber));
  }
  return {a, {}};
}

std::string FormatFtnAddress(const FtnAddress& address) {
  std::string s = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                  std::to_string(address.node);
  // A point of 0 is not written, so "2:5020/999.0" comes back as "2:5020/999".
  if (address.point != 0) s += "." + std::to_string(address.point);
  return s;
}

}  // namespace vorlan::league
