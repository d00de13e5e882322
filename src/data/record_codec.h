// Field-by-field helpers for the fixed-size records of the data files.
//
// Every record on disk is a plain run of little-endian integers and
// length-prefixed strings. A string of capacity N takes N + 1 bytes: one
// length byte, then N character bytes of which only the first `length` are
// significant. A length byte larger than N is read as N, so a damaged record
// can never make a read run past its field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::data {

// Reads the string field of capacity `cap` that starts at `field`.
std::string GetString(const uint8_t* field, std::size_t cap);
// Writes `s` (cut to `cap` characters) into the field; the unused tail is zeroed.
void PutString(uint8_t* field, std::size_t cap, std::string_view s);

int16_t GetInt16(const uint8_t* p);
int32_t GetInt32(const uint8_t* p);
void PutInt16(uint8_t* p, int16_t v);
void PutInt32(uint8_t* p, int32_t v);

}  // namespace vorlan::data
