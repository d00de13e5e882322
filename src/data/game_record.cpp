// Encoding of the 676-byte game record.
#include "data/game_record.h"

#include "data/record_codec.h"
#include "data/user_record.h"

namespace vorlan::data {

namespace {
// Converts a game between its struct and the fixed 676-byte record kept in the file. Encoder,
// decoder and StoredGameDates share these offsets, so changing one makes records already written
// decode wrongly. The fields lie back to back: two names of 41 bytes, two dates of 9, six 16-bit
// numbers and two dictionary entries.
constexpr std::size_t kPlayerOne = 0;
constexpr std::size_t kPlayerTwo = 41;
constexpr std::size_t kPlayerOneDate = 82;
constexpr std::size_t kPlayerTwoDate = 91;
constexpr std::size_t kPlayerOneDay = 100;
constexpr std::size_t kPlayerTwoDay = 102;
constexpr std::size_t kPlayerOneScore = 104;
constexpr std::size_t kPlayerTwoScore = 106;
constexpr std::size_t kPlayerOneWords = 108;
constexpr std::size_t kPlayerTwoWords = 110;
constexpr std::size_t kWordForTwo = 112;
// Each entry takes 282 bytes: 112 + 282 = 394, and 394 + 282 = 676, the end of the record.
constexpr std::size_t kWordForOne = 394;
}  // namespace

GameBytes EncodeGameRecord(const GameRecord& g) {
  // Zeroed first, so that a byte no Put call writes has a fixed value in the file.
  GameBytes b{};
  PutString(&b[kPlayerOne], kNameCapacity, g.PlayerOne);
  PutString(&b[kPlayerTwo], kNameCapacity, g.PlayerTwo);
  PutString(&b[kPlayerOneDate], kDateCapacity, g.PlayerOneDate);
  PutString(&b[kPlayerTwoDate], kDateCapacity, g.PlayerTwoDate);
  PutInt16(&b[kPlayerOneDay], g.PlayerOneDay);
  PutInt16(&b[kPlayerTwoDay], g.PlayerTwoDay);
  PutInt16(&b[kPlayerOneScore], g.PlayerOneScore);
  PutInt16(&b[kPlayerTwoScore], g.PlayerTwoScore);
  PutInt16(&b[kPlayerOneWords], g.PlayerOneWords);
  PutInt16(&b[kPlayerTwoWords], g.PlayerTwoWords);
  EncodeDictionaryEntryAt(g.WordForTwo, &b[kWordForTwo]);
  EncodeDictionaryEntryAt(g.WordForOne, &b[kWordForOne]);
  return b;
}

// Takes a bare pointer without a length, so the caller must supply a whole record.
GameRecord DecodeGameRecord(const uint8_t* b) {
  GameRecord g;
  g.PlayerOne = GetString(b + kPlayerOne, kNameCapacity);
  g.PlayerTwo = GetString(b + kPlayerTwo, kNameCapacity);
  g.PlayerOneDate = GetString(b + kPlayerOneDate, kDateCapacity);
  g.PlayerTwoDate = GetString(b + kPlayerTwoDate, kDateCapacity);
  g.PlayerOneDay = GetInt16(b + kPlayerOneDay);
  g.PlayerTwoDay = GetInt16(b + kPlayerTwoDay);
  g.PlayerOneScore = GetInt16(b + kPlayerOneScore);
  g.PlayerTwoScore = GetInt16(b + kPlayerTwoScore);
  g.PlayerOneWords = GetInt16(b + kPlayerOneWords);
  g.PlayerTwoWords = GetInt16(b + kPlayerTwoWords);
  g.WordForTwo = DecodeDictionaryEntry(b + kWordForTwo);
  g.WordForOne = DecodeDictionaryEntry(b + kWordForOne);
  return g;
}

GameDates StoredGameDates(const uint8_t* bytes) {
  // Decodes just the dates and days, skipping names and words. The values are matched to the
  // members of GameDates by position, so their order matters.
  return {GetString(bytes + kPlayerOneDate, kDateCapacity), GetInt16(bytes + kPlayerOneDay),
          GetString(bytes + kPlayerTwoDate, kDateCapacity), GetInt16(bytes + kPlayerTwoDay)};
}

}  // namespace vorlan::data
