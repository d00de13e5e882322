// Splitting a text into screen lines at blanks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::doorkit {

inline constexpr std::size_t kWrapLines = 7;
using WrappedLines = std::array<std::string, kWrapLines>;

// Splits `text` into at most seven lines of at most `w` characters, each cut
// just after its last blank within the width (the blank stays on the line).
// A piece with no blank within its first `w` characters is cut at `w`. Text
// beyond seven lines is dropped; unused lines are empty.
void WrapText(std::string_view text, WrappedLines& lines, uint8_t w);

}  // namespace vorlan::doorkit
