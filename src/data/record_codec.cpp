// Little-endian integers and length-prefixed strings, independent of the host's byte order.
#include "data/record_codec.h"

#include <algorithm>
#include <cstring>

namespace vorlan::data {

std::string GetString(const uint8_t* field, std::size_t cap) {
  // With a capacity of 8, a length byte of 5 gives 5 characters and one of 200 gives 8.
  std::size_t len = std::min<std::size_t>(field[0], cap);
  return std::string(reinterpret_cast<const char*>(field + 1), len);
}

void PutString(uint8_t* field, std::size_t cap, std::string_view s) {
  std::size_t len = std::min(s.size(), cap);
  // The length byte holds the cut length, so `cap` must not exceed 255: a length of 300 would be
  // stored as 44.
  field[0] = static_cast<uint8_t>(len);
  // The whole tail is cleared before the copy, so equal texts give equal bytes whatever the buffer
  // held before.
  std::memset(field + 1, 0, cap);
  std::memcpy(field + 1, s.data(), len);
}

int16_t GetInt16(const uint8_t* p) {
  // Bytes FE FF combine to 0xFFFE, which the signed cast turns into -2.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t GetInt32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(v);
}

void PutInt16(uint8_t* p, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}

void PutInt32(uint8_t* p, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

}  // namespace vorlan::data
