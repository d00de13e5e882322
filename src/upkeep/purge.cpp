// Purging inactive users and games in a fixed number of passes.
#include "upkeep/purge.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "data/file_access.h"
#include "data/game_file.h"
#include "data/intent_log.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_file.h"
#include "data/user_record.h"
#include "platform/file_bytes.h"
#include "removal/remove_game.h"
#include "upkeep/game_removals.h"

namespace vorlan::upkeep {

namespace {

std::string_view YearDigits(std::string_view date) {
  return date.size() > 6 ? date.substr(6, 2) : std::string_view{};
}

bool StoredUserIsInactive(const uint8_t* bytes, const call::CallState& cs) {
  return UserIsInactive(data::StoredLastCallDate(bytes), data::StoredLastCallDay(bytes), cs);
}

// Takes out the games a departing user lists, as his record stands now: for
// each slot the game it names goes, and his later slots above it drop by
// one, since that game's removal moved those games down a place. A slot
// that names no game (-1 from an interrupted purge, or a number past the
// file) takes nothing out: removing "game -1" would renumber every list.
void RemoveListedGames(GameRemovals& removals, data::UserRecord user) {
  auto& slots = user.GameSlots;
  const std::size_t count = data::ListedSlots(user.GameCount);
  for (std::size_t j = 0; j < count; ++j) {
    const int32_t n = slots[j];
    if (n < 0 || n >= removals.Count()) continue;
    removals.RemoveAt(n);
    for (std::size_t k = j + 1; k < count; ++k) {
      if (slots[k] > n) --slots[k];
    }
  }
}

// The record of a user who stays, with every removal applied; slots whose
// number would name another game in the game file as it still is are set to
// -1 and noted in `pending`. Answers whether the record changed; an
// unchanged record keeps its bytes as they lie.
bool UpdateKeptUser(const GameRemovals& removals, uint8_t* bytes, int32_t at,
                    std::vector<removal::PendingSlot>& pending) {
  if (removals.Removed() == 0) return false;
  // Numbers below the first game removed name games that neither go nor
  // move: a list of only those (and free slots) stays as it is.
  return RenumberStoredList(
      bytes, at, removals.FirstRemoved(), removals.Original(),
      [&removals](data::UserRecord& user) { removals.ApplyTo(user); }, &pending);
}

// What the first pass finds in one range of the user file.
struct UserScan {
  int32_t gone = 0;                // users who go
  int32_t caller = -1;             // the caller's first record among those who stay
  int32_t gone_before_caller = 0;  // users of the range who go before it
  std::vector<int32_t> listing;    // users who go whose lists name something
};

// Only reads the file and the call's settings: ranges are scanned at once.
UserScan ScanUsers(const platform::RecordFile& file, int32_t first, int32_t end,
                   const call::CallState& cs, const std::string& caller) {
  UserScan scan;
  data::ForEachRecordIn(file, first, end, [&](int32_t n, const uint8_t* bytes) {
    if (!StoredUserIsInactive(bytes, cs)) {
      if (scan.caller < 0 && data::HasUserName(bytes, caller)) {
        scan.caller = n;
        scan.gone_before_caller = scan.gone;
      }
      return true;
    }
    ++scan.gone;
    if (data::StoredGameCount(bytes) > 0) scan.listing.push_back(n);
    return true;
  });
  return scan;
}

}  // namespace

int32_t DateAge(std::string_view date, int16_t day, const data::CallDate& today) {
  const int32_t age = static_cast<int32_t>(today.DayOfYear) - static_cast<int32_t>(day);
  return YearDigits(date) == YearDigits(today.DateText) ? age : age + kDaysPerYear;
}

bool UserIsInactive(std::string_view last_call_date, int16_t last_call_day,
                    const call::CallState& cs) {
  return DateAge(last_call_date, last_call_day, cs.Today) > cs.Settings.DaysKeepUsers;
}

bool HomeIsAnotherBoard(const uint8_t* bytes) {
  // PlayerOne: a length byte and up to 40 characters, "NAME@BOARD" for a
  // player of another board. Its home board judges the game and says when
  // it goes.
  const std::size_t n = std::min<std::size_t>(bytes[0], data::kNameCapacity);
  return std::string_view(reinterpret_cast<const char*>(bytes + 1), n).find('@') !=
         std::string_view::npos;
}

bool GameIsInactive(const data::GameDates& dates, const call::CallState& cs) {
  std::optional<int32_t> age;
  auto count = [&](const std::string& date, int16_t day) {
    if (date.empty()) return;
    const int32_t a = DateAge(date, day, cs.Today);
    age = age ? std::min(*age, a) : a;
  };
  count(dates.PlayerOneDate, dates.PlayerOneDay);
  count(dates.PlayerTwoDate, dates.PlayerTwoDay);
  return age && *age > cs.Settings.DaysKeepGames;
}

void PurgeInactive(call::CallState& cs) {
  data::SharedRecordFile games(cs, data::OpenGameFile());
  const std::string user_path = platform::FindFile(data::kUserFileName);
  if (user_path.empty()) return;
  data::SharedRecordFile users(cs, platform::RecordFile::Open(user_path, data::kUserRecordSize));

  // What goes, taken from both files as they are now that they are locked.
  const int32_t user_count = users.RecordCount();
  GameRemovals removals(games.RecordCount());
  // The caller's record is noted on the way (where it will stand once the
  // users before it have gone), so that his look-up need not read the file
  // again.
  const std::string caller = data::CallerUserName(cs.Door.Info.CallerName);
  std::optional<int32_t> caller_at;
  int32_t users_gone = 0;
  const std::vector<UserScan> scans = data::WalkInRanges<UserScan>(
      users.File(), user_count,
      [&](int32_t first, int32_t end) { return ScanUsers(users.File(), first, end, cs, caller); });
  for (const UserScan& scan : scans) {
    if (!caller_at && scan.caller >= 0) {
      caller_at = scan.caller - users_gone - scan.gone_before_caller;
    }
    users_gone += scan.gone;
    // The games of the users who go, in the order they stand in the file.
    for (const int32_t n : scan.listing) {
      data::UserBytes bytes{};
      if (platform::ReadBytesAt(
              users.File().Handle(),
              static_cast<int64_t>(n) * static_cast<int64_t>(data::kUserRecordSize), bytes.data(),
              bytes.size(), users.File().Path()) < bytes.size()) {
        break;  // the file was cut meanwhile
      }
      data::UserRecord user = data::DecodeUserRecord(bytes.data());
      removals.ApplyTo(user);  // his list as the removals before him left it
      RemoveListedGames(removals, user);
    }
  }
  data::ForEachRecord(games.File(), removals.Original(), [&](int32_t n, const uint8_t* bytes) {
    if (!removals.IsRemoved(n) && GameIsInactive(data::StoredGameDates(bytes), cs) &&
        !(cs.LeagueOn && HomeIsAnotherBoard(bytes))) {
      removals.RemoveAt(removals.PositionNow(n));
    }
    return true;
  });
  if (caller_at) cs.UserRecordNumber = *caller_at;
  if (users_gone == 0 && removals.Removed() == 0) return;

  // The three steps are collected as one change and made whole.
  data::IntentLog change(games.File(), users.File());
  // 1. The user file.
  std::vector<removal::PendingSlot> pending;
  if (users_gone > 0) {
    int32_t kept = 0;
    CompactRecords(
        users.File(), 0, user_count,
        [&](int32_t, uint8_t* bytes) {
          if (StoredUserIsInactive(bytes, cs)) return false;
          UpdateKeptUser(removals, bytes, kept++, pending);
          return true;
        },
        &change);
  } else {
    EditRecords(
        users.File(), user_count,
        [&](int32_t n, uint8_t* bytes) { return UpdateKeptUser(removals, bytes, n, pending); },
        &change);
  }

  // 2. The game file.
  if (removals.Removed() > 0) {
    CompactRecords(
        games.File(), removals.FirstRemoved(), removals.Original(),
        [&](int32_t n, uint8_t*) { return !removals.IsRemoved(n); }, &change);
  }

  // 3. The new numbers of the games that moved.
  WritePendingSlots(users.File(), pending, &change);
  change.Commit();
}

void RemoveUserRecord(call::CallState& cs, platform::RecordFile& user_file, int32_t index) {
  const int32_t size = user_file.RecordCount();
  const int32_t length = size * static_cast<int32_t>(data::kUserRecordSize);
  const bool lock = cs.LockingOn && size != 0;
  if (lock) WaitForFileAccess(cs.Waits, user_file.Handle(), 0, length);
  // Counted again under the lock; cut before the lock is released, so that a
  // user another node enrols meanwhile is not cut off.
  const int32_t count = user_file.RecordCount();
  if (index >= 0 && index < count) {
    // Every later record moves: made whole as one change, beside the game file.
    platform::RecordFile game_file = data::OpenGameFile();
    data::IntentLog change(game_file, user_file);
    CompactRecords(
        user_file, index, count, [index](int32_t n, uint8_t*) { return n != index; }, &change);
    change.Commit();
  }
  if (lock) platform::UnlockRegion(user_file.Handle(), 0, length);
}

}  // namespace vorlan::upkeep
