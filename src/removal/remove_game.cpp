// Removing a finished or purged game from the game file and the user file.
#include "removal/remove_game.h"

#include <algorithm>
#include <functional>

#include "data/file_access.h"
#include "data/game_record.h"
#include "data/intent_log.h"
#include "data/record_chunks.h"
#include "data/record_codec.h"
#include "data/shared_record_file.h"
#include "platform/file_bytes.h"
#include "removal/shared_files.h"

namespace vorlan::removal {

namespace {

// Moves every record after `game_number` down one place and cuts the file by
// one record, without locking: for a caller that holds the game file's lock
// itself. A number that names no record changes nothing.
void CloseGameGap(platform::RecordFile& game_file, int32_t game_number,
                  data::RecordWrites* out = nullptr) {
  const int32_t count = game_file.RecordCount();
  if (game_number < 0 || game_number >= count) return;
  CompactRecords(
      game_file, game_number, count,
      [game_number](int32_t n, uint8_t*) { return n != game_number; }, out);
}

}  // namespace

void RemoveGameRecord(call::CallState& cs, platform::RecordFile& game_file, int32_t game_number) {
  const int32_t size = game_file.RecordCount();
  const int32_t length = size * static_cast<int32_t>(data::kGameRecordSize);
  const bool lock = cs.LockingOn && size != 0;
  if (lock) {
    WaitForFileAccess(cs.Waits, game_file.Handle(), 0, length);
  }
  // The count read before the lock may be stale; the move and the cut
  // follow the file as it is now.
  // The file is cut before the lock is released: a node that appended a
  // game in between would otherwise lose it to the cut.
  // Every later record moves: made whole as one change.
  data::IntentLog change(game_file);
  CloseGameGap(game_file, game_number, &change);
  change.Commit();
  if (lock) platform::UnlockRegion(game_file.Handle(), 0, length);
}

bool RemoveGameFromSlots(data::UserRecord& user, int32_t game_number) {
  auto& slots = user.GameSlots;
  const std::size_t count = data::ListedSlots(user.GameCount);
  bool found = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!found && slots[i] == game_number) found = true;
    if (found) slots[i] = i + 1 < count ? slots[i + 1] : -1;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (slots[i] > game_number) --slots[i];
  }
  if (found) user.GameCount = static_cast<int16_t>(count - 1);
  return found;
}

bool RenumberStoredList(uint8_t* bytes, int32_t at, int32_t from, int32_t end,
                        const std::function<void(data::UserRecord&)>& change,
                        std::vector<PendingSlot>* pending) {
  const std::size_t listed = data::ListedSlots(data::StoredGameCount(bytes));
  bool touched = false;
  for (std::size_t i = 0; i < listed && !touched; ++i) {
    touched = data::StoredGameSlot(bytes, i) >= from;
  }
  if (!touched) return false;
  const data::UserRecord before = data::DecodeUserRecord(bytes);
  data::UserRecord user = before;
  change(user);
  if (user == before) return false;
  if (pending != nullptr) HoldMovedSlots(user, at, from, end, *pending);
  const data::UserBytes changed = EncodeUserRecord(user);
  std::copy(changed.begin(), changed.end(), bytes);
  return true;
}

namespace {

// Removes `game_number` from every list of the user file. With `pending`, a
// number that names a game the removal moves down (from `game_number` up to the
// last game of the game file as it is now) is written as -1 and noted there.
void UnlistGame(data::SharedRecordFile& users, int32_t game_number, int32_t games,
                std::vector<PendingSlot>* pending, data::RecordWrites* out = nullptr) {
  EditRecords(
      users.File(), users.RecordCount(),
      [&](int32_t n, uint8_t* bytes) {
        return RenumberStoredList(
            bytes, n, game_number, games,
            [game_number](data::UserRecord& user) { RemoveGameFromSlots(user, game_number); },
            pending);
      },
      out);
}

}  // namespace

void RemoveGameFromUsers(call::CallState& cs, int32_t game_number) {
  // Every list changes at once: made whole as one change, under the game
  // file's lock and then the user file's, as every change of both is.
  data::SharedRecordFile games(cs, data::OpenGameFile());
  data::SharedRecordFile users(cs, OpenUserFile());
  data::IntentLog change(games.File(), users.File());
  UnlistGame(users, game_number, 0, nullptr, &change);
  change.Commit();
}

void HoldMovedSlots(data::UserRecord& user, int32_t at, int32_t from, int32_t end,
                    std::vector<PendingSlot>& pending) {
  const std::size_t listed = data::ListedSlots(user.GameCount);
  for (std::size_t i = 0; i < listed; ++i) {
    const int32_t game = user.GameSlots[i];
    if (game >= from && game < end) {
      pending.push_back({at, i, game});
      user.GameSlots[i] = -1;
    }
  }
}

void WritePendingSlots(platform::RecordFile& user_file, const std::vector<PendingSlot>& pending,
                       data::RecordWrites* out) {
  for (const PendingSlot& p : pending) {
    uint8_t number[4];
    data::PutInt32(number, p.game);
    WriteThrough(out, user_file,
                 static_cast<int64_t>(p.user) * static_cast<int64_t>(data::kUserRecordSize) +
                     static_cast<int64_t>(data::GameSlotOffset(p.slot)),
                 number, sizeof number);
  }
}

void RemoveGameFromFiles(data::SharedRecordFile& games, data::SharedRecordFile& users,
                         int32_t game_number, data::RecordWrites* out) {
  const int32_t count = games.File().RecordCount();
  if (game_number < 0 || game_number >= count) return;
  std::vector<PendingSlot> pending;
  UnlistGame(users, game_number, count, &pending, out);
  CloseGameGap(games.File(), game_number, out);
  WritePendingSlots(users.File(), pending, out);
}

}  // namespace vorlan::removal
