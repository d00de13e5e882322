// Encoding of the 358-byte user record.
#include "data/user_record.h"

#include <algorithm>
#include <cstring>

#include "data/record_codec.h"

namespace vorlan::data {

namespace {
// Converts a user record to and from its fixed byte positions, and reads single fields without
// decoding the rest. All of it shares these offsets, so changing one moves every reader and writer
// together and breaks existing files. A string takes a length byte plus its capacity: the date
// fills 1 + 8 = 9 bytes, so the day starts at 9. Pointers passed in must reach a whole record,
// since no size is checked.
constexpr std::size_t kLastCallDate = 0;
constexpr std::size_t kLastCallDay = 9;
constexpr std::size_t kUserName = 11;
constexpr std::size_t kGameSlots = 52;
constexpr std::size_t kGameCount = 352;
constexpr std::size_t kWins = 354;
constexpr std::size_t kTotalPoints = 356;
}  // namespace

UserBytes EncodeUserRecord(const UserRecord& u) {
  UserBytes b{};
  PutString(&b[kLastCallDate], kDateCapacity, u.LastCallDate);
  PutInt16(&b[kLastCallDay], u.LastCallDay);
  PutString(&b[kUserName], kNameCapacity, u.UserName);
  // The last slot starts at 52 + 4 * 74 = 348 and ends just before GameCount at 352.
  for (std::size_t i = 0; i < kGameSlotCount; ++i) PutInt32(&b[kGameSlots + 4 * i], u.GameSlots[i]);
  PutInt16(&b[kGameCount], u.GameCount);
  PutInt16(&b[kWins], u.Wins);
  PutInt16(&b[kTotalPoints], u.TotalPoints);
  return b;
}

UserRecord DecodeUserRecord(const uint8_t* b) {
  UserRecord u;
  u.LastCallDate = GetString(b + kLastCallDate, kDateCapacity);
  u.LastCallDay = GetInt16(b + kLastCallDay);
  u.UserName = GetString(b + kUserName, kNameCapacity);
  for (std::size_t i = 0; i < kGameSlotCount; ++i)
    u.GameSlots[i] = GetInt32(b + kGameSlots + 4 * i);
  u.GameCount = GetInt16(b + kGameCount);
  u.Wins = GetInt16(b + kWins);
  u.TotalPoints = GetInt16(b + kTotalPoints);
  return u;
}

bool HasUserName(const uint8_t* bytes, std::string_view name) {
  // A damaged length byte, say 200, is cut to 40, which keeps the comparison inside the field.
  const std::size_t len = std::min<std::size_t>(bytes[kUserName], kNameCapacity);
  return name.size() == len && std::memcmp(bytes + kUserName + 1, name.data(), len) == 0;
}

std::string_view StoredLastCallDate(const uint8_t* bytes) {
  const std::size_t len = std::min<std::size_t>(bytes[kLastCallDate], kDateCapacity);
  return {reinterpret_cast<const char*>(bytes + kLastCallDate + 1), len};
}
int16_t StoredLastCallDay(const uint8_t* bytes) {
  return GetInt16(bytes + kLastCallDay);
}
int16_t StoredTotalPoints(const uint8_t* bytes) {
  return GetInt16(bytes + kTotalPoints);
}
int16_t StoredGameCount(const uint8_t* bytes) {
  return GetInt16(bytes + kGameCount);
}
// Needs i below kGameSlotCount: 75 would give 352, the offset of GameCount.
std::size_t GameSlotOffset(std::size_t i) {
  return kGameSlots + 4 * i;
}
int32_t StoredGameSlot(const uint8_t* bytes, std::size_t i) {
  return GetInt32(bytes + GameSlotOffset(i));
}

}  // namespace vorlan::data
