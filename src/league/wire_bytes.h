// Little-endian fields of the league's packets and state, written and read
// one at a time. A Reader never reads past its end: a short field sets
// Failed() and reads as zero, so a decoder checks once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::league {

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Unsigned(v, 2); }
  void U32(uint32_t v) { Unsigned(v, 4); }
  void U64(uint64_t v) { Unsigned(v, 8); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  // A string of up to `capacity`: its length byte and a field of `capacity` bytes.
  void Text(std::string_view s, std::size_t capacity) {
    const std::size_t n = s.size() < capacity ? s.size() : capacity;
    U8(static_cast<uint8_t>(n));
    out_.append(s.substr(0, n));
    out_.append(capacity - n, '\0');
  }
  // A run of bytes of any length up to 4 GB: its 32-bit length, then the bytes.
  void Blob(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    out_.append(s);
  }
  void Raw(std::string_view s) { out_.append(s); }
  std::string& Bytes() { return out_; }

 private:
  void Unsigned(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
  uint64_t U64() { return Unsigned(8); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // A length byte over `capacity` is a fault here (packets are checked, not
  // forgiven), unlike the door's own record files.
  std::string Text(std::size_t capacity) {
    const std::size_t n = U8();
    if (n > capacity) failed_ = true;
    const std::string_view field = Take(capacity);
    return failed_ ? std::string() : std::string(field.substr(0, n));
  }
  std::string Blob(std::size_t limit) {
    const std::size_t n = U32();
    if (n > limit) {
      failed_ = true;
      return {};
    }
    return std::string(Take(n));
  }
  std::string_view Take(std::size_t n) {
    if (failed_ || in_.size() - at_ < n) {
      failed_ = true;
      return {};
    }
    const std::string_view s = in_.substr(at_, n);
    at_ += n;
    return s;
  }
  bool Failed() const { return failed_; }
  bool AtEnd() const { return at_ == in_.size(); }
  std::size_t Left() const { return in_.size() - at_; }

 private:
  uint64_t Unsigned(int n) {
    const std::string_view s = Take(static_cast<std::size_t>(n));
    uint64_t v = 0;
    for (std::size_t i = s.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(s[i]);
    return v;
  }
  std::string_view in_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace vorlan::league
