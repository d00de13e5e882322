// Encoding of the 282-byte dictionary record.
#include "data/dictionary_entry.h"

#include "data/record_codec.h"

namespace vorlan::data {

namespace {
constexpr std::size_t kWordOffset = 0;
// Follows the word's length byte and 25 characters; with its own 256 bytes the record ends at 282.
constexpr std::size_t kDefinitionOffset = 26;
}  // namespace

// Writes in place, so `bytes` must have room for a whole record of 282 bytes.
void EncodeDictionaryEntryAt(const DictionaryEntry& e, uint8_t* bytes) {
  PutString(bytes + kWordOffset, kWordCapacity, e.Word);
  PutString(bytes + kDefinitionOffset, kDefinitionCapacity, e.Definition);
}

DictionaryBytes EncodeDictionaryEntry(const DictionaryEntry& e) {
  // Zeroed first, so that no byte of the record can be indeterminate.
  DictionaryBytes b{};
  EncodeDictionaryEntryAt(e, b.data());
  return b;
}

DictionaryEntry DecodeDictionaryEntry(const uint8_t* bytes) {
  return {GetString(bytes + kWordOffset, kWordCapacity),
          GetString(bytes + kDefinitionOffset, kDefinitionCapacity)};
}

// The full stop goes inside the quotation marks: CAT and "a pet" give: The definition of CAT is "a
// pet."
std::string DefinitionText(std::string_view word, std::string_view definition) {
  return "The definition of " + std::string(word) + " is \"" + std::string(definition) + ".\"";
}

}  // namespace vorlan::data
