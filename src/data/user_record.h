// The user record: one per caller who has played, in vorluser.dat.
//
//   offset  size  field
//        0     9  LastCallDate   string of up to 8 (MM/DD/YY)
//        9     2  LastCallDay    int16, day of the year (no leap day)
//       11    41  UserName       string of up to 40, the record's key
//       52   300  GameSlots      75 x int32: game record numbers, -1 when free
//      352     2  GameCount      int16, slots in use (packed from slot 1)
//      354     2  Wins           int16
//      356     2  TotalPoints    int16
//                 (358 bytes, little-endian, no padding, no file header)
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::data {

inline constexpr char kUserFileName[] = "vorluser.dat";
inline constexpr std::size_t kUserRecordSize = 358;
inline constexpr std::size_t kGameSlotCount = 75;
inline constexpr std::size_t kDateCapacity = 8;
inline constexpr std::size_t kNameCapacity = 40;

// The slots in use of a list that stores `game_count`: a count outside
// 0..kGameSlotCount is taken as the nearest bound.
inline constexpr std::size_t ListedSlots(int32_t game_count) {
  return static_cast<std::size_t>(
      std::clamp<int32_t>(game_count, 0, static_cast<int32_t>(kGameSlotCount)));
}

struct UserRecord {
  std::string LastCallDate;
  int16_t LastCallDay = 0;
  std::string UserName;
  // GameSlots[0] is slot 1.
  std::array<int32_t, kGameSlotCount> GameSlots{};
  int16_t GameCount = 0;
  int16_t Wins = 0;
  int16_t TotalPoints = 0;

  UserRecord() { GameSlots.fill(-1); }
  bool operator==(const UserRecord&) const = default;
};

using UserBytes = std::array<uint8_t, kUserRecordSize>;

UserBytes EncodeUserRecord(const UserRecord& u);
UserRecord DecodeUserRecord(const uint8_t* bytes);

// Single fields of an encoded record, read and written in place, for the
// passes that look at one or two fields of every user.
bool HasUserName(const uint8_t* bytes, std::string_view name);
// A view into the record's bytes, valid as long as they are.
std::string_view StoredLastCallDate(const uint8_t* bytes);
int16_t StoredLastCallDay(const uint8_t* bytes);
int16_t StoredTotalPoints(const uint8_t* bytes);
int16_t StoredGameCount(const uint8_t* bytes);
// Slot i is 0-based (GameSlots[i]).
int32_t StoredGameSlot(const uint8_t* bytes, std::size_t i);
// The byte offset of slot i in the record.
std::size_t GameSlotOffset(std::size_t i);

}  // namespace vorlan::data
