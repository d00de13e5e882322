// Record files and visible text for tests.
#include "support/record_bytes.h"

namespace vorlan::testing {

namespace {

// Turns records into the bytes of a data file and back, and strips escape sequences from output.
// Both kinds of record share one pair of templates, to which the exported functions pass the codec
// and, for splitting, the fixed record size.
template <typename Record, typename Encode>
std::string Concatenate(const std::vector<Record>& records, Encode encode) {
  std::string s;
  for (const auto& r : records) {
    const auto b = encode(r);
    s.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return s;
}

template <typename Record, std::size_t Size, typename Decode>
std::vector<Record> Split(std::string_view bytes, Decode decode) {
  std::vector<Record> out;
  // With records of 10 bytes, 25 bytes give two records and the last 5 are left out.
  for (std::size_t at = 0; at + Size <= bytes.size(); at += Size) {
    out.push_back(decode(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  }
  return out;
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string Bytes(const std::vector<data::UserRecord>& users) {
  return Concatenate(users, data::EncodeUserRecord);
}

std::string Bytes(const std::vector<data::GameRecord>& games) {
  return Concatenate(games, data::EncodeGameRecord);
}

std::vector<data::UserRecord> UsersIn(std::string_view bytes) {
  return Split<data::UserRecord, data::kUserRecordSize>(bytes, data::DecodeUserRecord);
}

std::vector<data::GameRecord> GamesIn(std::string_view bytes) {
  return Split<data::GameRecord, data::kGameRecordSize>(bytes, data::DecodeGameRecord);
}

std::string Visible(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b') {
      // Skips to the first letter, which the loop's own step then passes: ESC[1;31mHi gives Hi. A
      // sequence cut off at the end takes the rest with it.
      ++i;
      while (i < bytes.size() && !IsLetter(bytes[i])) ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace vorlan::testing
