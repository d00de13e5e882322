// The game record: one per game between two callers, in vorlstat.dat.
//
//   offset  size  field
//        0    41  PlayerOne              string of up to 40: the starter
//       41    41  PlayerTwo              string of up to 40: empty while open
//       82     9  PlayerOneDate          string of up to 8 (MM/DD/YY)
//       91     9  PlayerTwoDate          string of up to 8
//      100     2  PlayerOneDay           int16
//      102     2  PlayerTwoDay           int16
//      104     2  PlayerOneScore         int16
//      106     2  PlayerTwoScore         int16
//      108     2  PlayerOneWords         int16
//      110     2  PlayerTwoWords         int16
//      112   282  WordForTwo + WordForTwoDefinition   (a dictionary record)
//      394   282  WordForOne + WordForOneDefinition   (a dictionary record)
//                 (676 bytes, little-endian, no padding, no file header)
//
// A game's number is its 0-based position in the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/dictionary_entry.h"

namespace vorlan::data {

inline constexpr char kGameFileName[] = "vorlstat.dat";
inline constexpr std::size_t kGameRecordSize = 676;
inline constexpr std::size_t kGameTableSize = 75;

struct GameRecord {
  std::string PlayerOne;
  std::string PlayerTwo;
  std::string PlayerOneDate;
  std::string PlayerTwoDate;
  int16_t PlayerOneDay = 0;
  int16_t PlayerTwoDay = 0;
  int16_t PlayerOneScore = 0;
  int16_t PlayerTwoScore = 0;
  int16_t PlayerOneWords = 0;
  int16_t PlayerTwoWords = 0;
  // The two word slots: Word is WordForTwo / WordForOne, Definition their definitions.
  DictionaryEntry WordForTwo;
  DictionaryEntry WordForOne;
  bool operator==(const GameRecord&) const = default;
};

using GameBytes = std::array<uint8_t, kGameRecordSize>;

GameBytes EncodeGameRecord(const GameRecord& g);
GameRecord DecodeGameRecord(const uint8_t* bytes);

// The two players' last-turn dates and days of an encoded record, read in
// place for the passes that judge every game by its dates.
struct GameDates {
  std::string PlayerOneDate;
  int16_t PlayerOneDay = 0;
  std::string PlayerTwoDate;
  int16_t PlayerTwoDay = 0;
};
GameDates StoredGameDates(const uint8_t* bytes);

}  // namespace vorlan::data
