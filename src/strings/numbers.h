// Reading numbers from text. Each reader keeps the rule of the text it
// reads, and the rules differ on purpose: blanks, hexadecimal, and what a
// number too long for its field becomes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorlan::strings {

// A configuration number: optional leading blanks, an optional sign, decimal
// digits or "$" and hexadecimal digits, nothing after; kept to the low `bits`
// bits of the field. Empty when the text is not such a number.
std::optional<uint32_t> ParseSettingNumber(const std::string& text, int bits);

// A drop file's number: an optional sign and decimal digits, nothing else
// (no blanks); empty when the text is not one. Digits past the ninth are
// checked but no longer counted, so an over-long number cannot overflow.
std::optional<long> ParseInteger(const std::string& s);

// A number the caller types: a whole decimal number, blanks around it
// allowed; nothing otherwise, nor for one beyond a 32-bit number.
std::optional<int32_t> ReadNumber(const std::string& text);

}  // namespace vorlan::strings
