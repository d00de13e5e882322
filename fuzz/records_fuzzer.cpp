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

void CheckEntry(const vorlan::data::DictionaryEntry& e) {
  fuzz::Check(e.Word.size() <= vorlan::data::kWordCapacity &&
                  e.Definition.size() <= vorlan::data::kDefinitionCapacity,
              "dictionary texts within their fields");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<uint8_t> bytes(data, data + std::min(size, data::kGameRecordSize));
  bytes.resize(vorlan::data::kGameRecordSize, 0);

  auto user = RoundTrip<vorlan::data::UserRecord>(bytes, vorlan::data::DecodeUserRecord,
                                                  vorlan::data::EncodeUserRecord);
  fuzz::Check(user.LastCallDate.size() <= vorlan::data::kDateCapacity &&
                  user.UserName.size() <= vorlan::data::kNameCapacity,
              "user texts within their fields");
  // The fields the start-up pass reads in place agree with the decoded record.
  fuzz::Check(vorlan::data::StoredLastCallDate(bytes.data()) == user.LastCallDate &&
                  vorlan::data::StoredLastCallDay(bytes.data()) == user.LastCallDay &&
                  vorlan::data::StoredGameCount(bytes.data()) == user.GameCount &&
                  vorlan::data::HasUserName(bytes.data(), user.UserName),
              "fields read in place are the decoded ones");

  auto game = RoundTrip<vorlan::data::GameRecord>(bytes, vorlan::data::DecodeGameRecord,
                                                  vorlan::data::EncodeGameRecord);
  fuzz::Check(game.PlayerOne.size() <= vorlan::data::kNameCapacity &&
                  game.PlayerTwo.size() <= vorlan::data::kNameCapacity &&
                  game.PlayerOneDate.size() <= vorlan::data::kDateCapacity &&
                  game.PlayerTwoDate.size() <= vorlan::data::kDateCapacity,
              "game texts within their fields");
  CheckEntry(game.WordForTwo);
  CheckEntry(game.WordForOne);

  CheckEntry(RoundTrip<vorlan::data::DictionaryEntry>(bytes, vorlan::data::DecodeDictionaryEntry,
                                                      vorlan::data::EncodeDictionaryEntry));
  return 0;
}
