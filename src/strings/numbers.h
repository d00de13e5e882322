// The numbers of vorlan.cfg, as the door reads them and the setup utility
// accepts them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorlan {

// A configuration number: optional leading blanks, an optional sign, decimal
// digits or "$" and hexadecimal digits, nothing after; kept to the low `bits`
// bits of the field. Empty when the text is not such a number.
std::optional<uint32_t> ParseSettingNumber(const std::string& text, int bits);

}  // namespace vorlan
