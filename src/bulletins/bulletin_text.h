// The pieces the bulletins are built from: the CP437 box characters of their
// tables and fields padded to their column widths; their colours are the
// door's own (strings/ansi_colours.h).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "strings/ansi_colours.h"

namespace vorlan::bulletins {

// CP437 double-line box characters (single vertical bar in the rows).
inline constexpr char kTopLeft = static_cast<char>(0xD5);
inline constexpr char kTopJoin = static_cast<char>(0xD1);
inline constexpr char kTopRight = static_cast<char>(0xB8);
inline constexpr char kBottomLeft = static_cast<char>(0xD4);
inline constexpr char kBottomJoin = static_cast<char>(0xCF);
inline constexpr char kBottomRight = static_cast<char>(0xBE);
inline constexpr char kBar = static_cast<char>(0xCD);
inline constexpr char kVertical = static_cast<char>(0xB3);

// Adds a line of a bulletin, with its CR LF, to the bulletin's text.
inline void AddLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

// The text followed by spaces up to `width` characters; a longer text is
// kept whole and widens its column.
inline std::string PadTo(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// The first `keep` characters of a name, padded to `width`.
inline std::string NameField(std::string_view name, std::size_t keep, std::size_t width) {
  return PadTo(name.substr(0, keep), width);
}

// A border line: `left`, runs of double bars of the given widths joined by
// `join`, then `right`.
inline std::string Border(char left, char join, char right,
                          std::initializer_list<std::size_t> widths) {
  std::string s(1, left);
  bool first = true;
  for (std::size_t w : widths) {
    if (!first) s += join;
    first = false;
    s.append(w, kBar);
  }
  s += right;
  return s;
}

}  // namespace vorlan::bulletins
