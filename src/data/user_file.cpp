// The caller's record in the user file, and his daily counter file.
#include "data/user_file.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "data/door_file_names.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_record.h"
#include "platform/files.h"
#include "platform/whole_file.h"

namespace vorlan::data {

namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

// The position of the record named `name` in the file: `hint` when it still
// holds that name, else the first record that does, else the record count
// (the position just past the end). `record` gets the bytes of the record
// named, when there is one.
int32_t PositionOf(SharedRecordFile& users, const std::string& name, int32_t hint,
                   std::optional<UserBytes>& record) {
  record.reset();
  const int32_t count = users.RecordCount();
  if (hint >= 0 && hint < count) {
    UserBytes bytes{};
    users.ReadRecord(hint, bytes.data());
    if (HasUserName(bytes.data(), name)) {
      record = bytes;
      return hint;
    }
  }
  int32_t found = count;
  ForEachRecord(users.File(), count, [&](int32_t n, const uint8_t* bytes) {
    if (n == hint || !HasUserName(bytes, name)) return true;
    found = n;
    record.emplace();
    std::copy(bytes, bytes + kUserRecordSize, record->begin());
    return false;
  });
  return found;
}

UserRecord NewUser(const std::string& name, const CallDate& today) {
  UserRecord u;  // every game slot free
  u.UserName = name;
  u.LastCallDate = today.DateText;
  u.LastCallDay = today.DayOfYear;
  return u;
}

}  // namespace

bool IsCounterFile(const std::string& path) {
  // Read without following a link: a link is never the caller's own file.
  bool too_big = false;
  const auto bytes = platform::ReadWholeFile(path, kCounterFileMaxBytes, too_big, false);
  if (!bytes) return false;
  std::size_t digits = 0;
  while (digits < bytes->size() && (*bytes)[digits] >= '0' && (*bytes)[digits] <= '9') ++digits;
  const std::string_view end = std::string_view(*bytes).substr(digits);
  return end.empty() || end == "\r\n" || end == "\n" || end == "\r";
}

std::string CallerUserName(const std::string& caller_name) {
  return caller_name.substr(0, kNameCapacity);
}

void FindOrEnrolUser(CallRecords& cs, const std::string& caller_name) {
  const std::string name = CallerUserName(caller_name);
  const int32_t expected_at = cs.UserRecordNumber;
  cs.UserRecordNumber = 0;
  cs.PreviousCallDate.clear();

  {
    SharedRecordFile users(cs, platform::RecordFile::OpenOrCreate(
                                   platform::FindOrNameHere(kUserFileName), kUserRecordSize));
    std::optional<UserBytes> bytes;
    const int32_t at = PositionOf(users, name, expected_at, bytes);
    if (bytes) {
      cs.CurrentUser = DecodeUserRecord(bytes->data());
      cs.UserRecordNumber = at;
      cs.PreviousCallDate = cs.CurrentUser.LastCallDate;
      cs.CurrentUser.LastCallDate = cs.Today.DateText;
      cs.CurrentUser.LastCallDay = cs.Today.DayOfYear;
    } else {
      cs.CurrentUser = NewUser(name, cs.Today);
      cs.UserRecordNumber = at;
      users.WriteRecord(at, EncodeUserRecord(cs.CurrentUser).data());
    }
  }

  cs.CallerFileName = CallerFileNameFor(cs.CurrentUser.UserName);
  if (cs.PreviousCallDate != cs.Today.DateText && IsCounterFile(cs.CallerFileName)) {
    platform::EraseFile(cs.CallerFileName);
  }
}

SharedRecordFile LockUserFile(CallRecords& cs) {
  const std::string path = platform::FindOrNameHere(kUserFileName);
  // A user file that has gone since the start of the call is an error, as
  // for any file that must exist: opening it ends the call.
  return SharedRecordFile(cs, platform::RecordFile::Open(path, kUserRecordSize));
}

void WriteUserRecord(CallRecords& cs, const std::function<void(UserRecord&)>& change) {
  SharedRecordFile users = LockUserFile(cs);
  WriteUserRecord(cs, users, change);
}

int32_t MergeCallerRecord(CallRecords& cs, SharedRecordFile& users,
                          const std::function<void(UserRecord&)>& stored_change) {
  std::optional<UserBytes> bytes;
  cs.UserRecordNumber = PositionOf(users, cs.CurrentUser.UserName, cs.UserRecordNumber, bytes);
  if (bytes) {
    UserRecord stored = DecodeUserRecord(bytes->data());
    if (stored_change) stored_change(stored);
    cs.CurrentUser.GameSlots = stored.GameSlots;
    cs.CurrentUser.GameCount = stored.GameCount;
    cs.CurrentUser.Wins = stored.Wins;
  } else if (stored_change) {
    stored_change(cs.CurrentUser);
  }
  return cs.UserRecordNumber;
}

int32_t FirstRecordNamed(SharedRecordFile& users, const std::string& name) {
  int32_t found = -1;
  ForEachRecord(users.File(), users.RecordCount(), [&](int32_t n, const uint8_t* bytes) {
    if (!HasUserName(bytes, name)) return true;
    found = n;
    return false;
  });
  return found;
}

void WriteUserRecord(CallRecords& cs, SharedRecordFile& users,
                     const std::function<void(UserRecord&)>& change) {
  MergeCallerRecord(cs, users);
  if (change) change(cs.CurrentUser);
  users.WriteRecord(cs.UserRecordNumber, EncodeUserRecord(cs.CurrentUser).data());
}

std::string CallerFileNameFor(const std::string& user_name) {
  const std::string kept = LettersAndDigits(user_name);
  if (kept.empty()) return kNamelessCallerFileName;
  std::string name = kept.size() > kBaseLength ? kept.substr(0, kBaseLength) + "." +
                                                     kept.substr(kept.size() - kExtensionLength)
                                               : kept;
  return ClearOfDoorFiles(name);
}

}  // namespace vorlan::data
