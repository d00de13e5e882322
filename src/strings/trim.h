// A line of a settings file without the blanks around it.
#pragma once

#include <string>
#include <string_view>

namespace vorlan::strings {

// `s` without the spaces, tabs and line ends before and after it.
inline std::string Trimmed(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(kBlanks) - first + 1));
}

}  // namespace vorlan::strings
