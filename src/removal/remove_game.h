// Taking a game out of the shared data files: its record out of the game
// file, and its number out of every caller's game list. A game's number is
// its record's position, so both close the gap: every later record moves
// down one place, and every stored number above the removed one drops by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "call/call_state.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_record.h"
#include "platform/files.h"

namespace vorlan::removal {

// Removes record `game_number` from the game file, which the caller has open:
// under a lock of the whole file (with LockingOn, when the file is not
// empty) every later record moves down one place and the file is cut by one
// record. A number that names no record changes
// nothing, so that a stale number can never cut off another caller's game.
void RemoveGameRecord(call::CallState& cs, platform::RecordFile& game_file, int32_t game_number);

// Removes `game_number` from every user's GameSlots in vorluser.dat (found in
// the current directory or along PATH; opened, locked and closed here): the
// slots after it move up one, the last used slot becomes free, GameCount
// drops by one, and every number above `game_number` drops by one.
void RemoveGameFromUsers(call::CallState& cs, int32_t game_number);

// A slot of the user file that is to be given its game's number once the
// game file has closed its gap: until then the number it will hold names
// another game of the file as it still is, so the slot holds -1 meanwhile.
struct PendingSlot {
  int32_t user;
  std::size_t slot;
  int32_t game;
};

// In the list of user record `at`, already renumbered, each slot naming a
// game from `from` up to `end` becomes -1 and is noted in `pending`.
void HoldMovedSlots(data::UserRecord& user, int32_t at, int32_t from, int32_t end,
                    std::vector<PendingSlot>& pending);

// Renumbers in place, with `change`, the list of the encoded user record
// `bytes` (record `at` of the user file). A record whose list names no number
// from `from` up is not decoded: it stays as it lies, byte for byte, as does
// one that `change` leaves as it was. With `pending`, a changed list has its
// slots naming a game from `from` up to `end` held as HoldMovedSlots does.
// Answers whether the record changed.
bool RenumberStoredList(uint8_t* bytes, int32_t at, int32_t from, int32_t end,
                        const std::function<void(data::UserRecord&)>& change,
                        std::vector<PendingSlot>* pending);

// Writes each pending slot's number into its record of the open user file
// (through `out` when given).
void WritePendingSlots(platform::RecordFile& user_file, const std::vector<PendingSlot>& pending,
                       data::RecordWrites* out = nullptr);

// Takes game `game_number` out of both files, which the caller holds locked,
// leaving them as RemoveGameRecord and RemoveGameFromUsers would, written in
// this order so that a call cut off at any point leaves no slot naming a
// game of other players (at worst a slot of -1 and a game its player's list
// does not name, which his next call lists again):
//   1. every list loses `game_number`; a number that will move down is -1;
//   2. the game file closes its gap;
//   3. those slots get their new numbers.
//
// With `out` (an intent log) the writes are only collected there, and the
// files read as they were.
void RemoveGameFromFiles(data::SharedRecordFile& games, data::SharedRecordFile& users,
                         int32_t game_number, data::RecordWrites* out = nullptr);

// The same change on one user record. Answers whether `game_number` was among
// the user's games. A GameCount outside 0..75 is taken as the nearest bound.
bool RemoveGameFromSlots(data::UserRecord& user, int32_t game_number);

}  // namespace vorlan::removal
