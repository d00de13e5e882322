// The three record decoders on any bytes (the input, cut or padded with
// zeros to each record's size). A decoded record keeps every text within its
// field, and encoding it and decoding again gives the same record: what the
// door writes back is what it read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/dictionary_entry.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "fuzz_input.h"

using namespace vorlan;

namespace {

template <typename Record, typename Decode, typename Encode>
Record RoundTrip(const std::vector<uint8_t>& bytes, Decode decode, Encode encode) {
  Record first = decode(bytes.data());
  auto encoded = encode(first);
  Record second = decode(encoded.data());
  fuzz::Check(first == second, "a decoded record encodes to itself");
  fuzz::Check(encode(second) == encoded, "encoding is stable");
  return first;
}

void CheckEntry(const DictionaryEntry& e) {
  fuzz::Check(e.Word.size() <= kWordCapacity && e.Definition.size() <= kDefinitionCapacity,
              "dictionary texts within their fields");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<uint8_t> bytes(data, data + std::min(size, kGameRecordSize));
  bytes.resize(kGameRecordSize, 0);

  auto user = RoundTrip<UserRecord>(bytes, DecodeUserRecord, EncodeUserRecord);
  fuzz::Check(user.LastCallDate.size() <= kDateCapacity && user.UserName.size() <= kNameCapacity,
              "user texts within their fields");
  // The fields the start-up pass reads in place agree with the decoded record.
  fuzz::Check(StoredLastCallDate(bytes.data()) == user.LastCallDate &&
                  StoredLastCallDay(bytes.data()) == user.LastCallDay &&
                  StoredGameCount(bytes.data()) == user.GameCount &&
                  HasUserName(bytes.data(), user.UserName),
              "fields read in place are the decoded ones");

  auto game = RoundTrip<GameRecord>(bytes, DecodeGameRecord, EncodeGameRecord);
  fuzz::Check(game.PlayerOne.size() <= kNameCapacity && game.PlayerTwo.size() <= kNameCapacity &&
                  game.PlayerOneDate.size() <= kDateCapacity &&
                  game.PlayerTwoDate.size() <= kDateCapacity,
              "game texts within their fields");
  CheckEntry(game.WordForTwo);
  CheckEntry(game.WordForOne);

  CheckEntry(RoundTrip<DictionaryEntry>(bytes, DecodeDictionaryEntry, EncodeDictionaryEntry));
  return 0;
}
