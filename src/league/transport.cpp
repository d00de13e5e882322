// Packet names, the same for every transport.
#include "league/transport.h"

namespace vorlan::league {

namespace {

// Names tried for one packet when the first is taken.
constexpr int kNameAttempts = 1000;

}  // namespace

bool HasPacketExtension(std::string_view name) {
  const std::string_view ext = kPacketExtension;
  // A bare ".VLP" is refused, as a packet name needs something before the extension.
  if (name.size() <= ext.size()) return false;
  name.remove_prefix(name.size() - ext.size());
  for (std::size_t i = 0; i < ext.size(); ++i) {
    char c = name[i];
    // Folding only a to z by hand keeps the result independent of the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != ext[i]) return false;
  }
  return true;
}

std::optional<std::string> FirstFreePacketName(
    const std::string& file_name, const std::function<bool(const std::string&)>& try_name) {
  const auto dot = file_name.rfind('.');
  const std::string stem = dot == std::string::npos ? file_name : file_name.substr(0, dot);
  for (int i = 0; i < kNameAttempts; ++i) {
    // The first round offers the name unchanged. Later rounds use 1 to 999, so the tail has at
    // most three digits.
    std::string name = file_name;
    if (i > 0) {
      const std::string tail = std::to_string(i);
      // The number replaces as many characters as it needs: ABCDEFGH becomes ABCDEF12 in round 12.
      // A stem no longer than the number is replaced entirely.
      name = stem.substr(0, stem.size() > tail.size() ? stem.size() - tail.size() : 0) + tail +
             kPacketExtension;
    }
    if (try_name(name)) return name;
  }
  return std::nullopt;
}

}  // namespace vorlan::league
