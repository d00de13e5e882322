// Encoding of the 358-byte user record.
#include "data/user_record.h"

#include "data/record_codec.h"

namespace vorlan {

namespace {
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
  for (std::size_t i = 0; i < kGameSlotCount; ++i) u.GameSlots[i] = GetInt32(b + kGameSlots + 4 * i);
  u.GameCount = GetInt16(b + kGameCount);
  u.Wins = GetInt16(b + kWins);
  u.TotalPoints = GetInt16(b + kTotalPoints);
  return u;
}

}  // namespace vorlan
