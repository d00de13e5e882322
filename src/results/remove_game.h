// Taking a game out of the shared data files: its record out of the game
// file, and its number out of every caller's game list. A game's number is
// its record's position, so both close the gap: every later record moves
// down one place, and every stored number above the removed one drops by one.
#pragma once

#include <cstdint>

#include "data/call_state.h"
#include "data/shared_record_file.h"
#include "data/user_record.h"
#include "platform/files.h"

namespace vorlan {

// Removes record GameNumber from the game file, which the caller has open:
// under a lock of the whole file (with LockingOn, when the file is not
// empty) every later record moves down one place and the file is cut by one
// record. A number that names no record changes
// nothing, so that a stale number can never cut off another caller's game.
void RemoveGameRecord(CallState& cs, platform::RecordFile& GameFile, int32_t GameNumber);

// Moves every record after GameNumber down one place and cuts the file by
// one record, without locking: for a caller that holds the game file's lock
// itself. A number that names no record changes nothing.
void CloseGameGap(platform::RecordFile& GameFile, int32_t GameNumber);

// Removes GameNumber from every user's GameSlots in vorluser.dat (found in
// the current directory or along PATH; opened, locked and closed here): the
// slots after it move up one, the last used slot becomes free, GameCount
// drops by one, and every number above GameNumber drops by one.
void RemoveGameFromUsers(CallState& cs, int32_t GameNumber);

// The same in a user file the caller has opened and locked.
void RemoveGameFromUsers(SharedRecordFile& users, int32_t GameNumber);

// The same change on one user record. Answers whether GameNumber was among
// the user's games. A GameCount outside 0..75 is taken as the nearest bound.
bool RemoveGameFromSlots(UserRecord& user, int32_t GameNumber);

}  // namespace vorlan
