// The dictionary record, shared by vorlan.wrd, newword.dat and the two word
// slots of a game record.
//
//   offset  size  field
//        0    26  Word        length byte (0-25) + 25 characters, upper case
//       26   256  Definition  length byte (0-255) + 255 characters
//                 (282 bytes, no padding)
//
// vorlan.wrd holds these records sorted by Word, compared byte by byte with a
// prefix sorting before the longer word; newword.dat holds them in the order
// callers proposed them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::data {

inline constexpr std::size_t kDictionaryEntrySize = 282;
inline constexpr std::size_t kWordCapacity = 25;
inline constexpr std::size_t kDefinitionCapacity = 255;

struct DictionaryEntry {
  std::string Word;
  std::string Definition;
  bool operator==(const DictionaryEntry&) const = default;
};

using DictionaryBytes = std::array<uint8_t, kDictionaryEntrySize>;

DictionaryBytes EncodeDictionaryEntry(const DictionaryEntry& e);
DictionaryEntry DecodeDictionaryEntry(const uint8_t* bytes);
void EncodeDictionaryEntryAt(const DictionaryEntry& e, uint8_t* bytes);

// What the guessing turn shows of an entry, "The definition of WORD is
// \"...\"" with the full stop the door adds, wrapped into lines this wide.
std::string DefinitionText(std::string_view word, std::string_view definition);
inline constexpr uint8_t kDefinitionColumns = 39;

}  // namespace vorlan::data
