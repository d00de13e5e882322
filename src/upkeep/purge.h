// The start-up purge: users who have not called for more than DaysKeepUsers
// days go, with every game they are in, and then every game in which
// neither player has played for more than DaysKeepGames days.
//
// The files it leaves are those of taking the users out one at a time (each
// with his games, one game at a time, renumbering every user's list after
// each game) and then the games one at a time; but the work is done in a
// fixed number of passes: one reading pass over each file works out what
// goes (GameRemovals), then each file is rewritten once.
//
// Both files stay locked whole (with LockingOn) from before they are read
// until they are rewritten, so a node starting meanwhile waits and then sees
// the purged files. The writes come in this order, so that a purge cut short
// at any point leaves at worst a game that no user lists or a slot that
// names no game (-1), never a slot naming another game; both are mended
// when that player next reaches the menu:
//   1. the user file: the users that go are left out, each list loses the
//      games that go, a game that keeps its number gets it, and a game that
//      will move down gets -1 for now;
//   2. the game file: the games that go are left out;
//   3. the slots set to -1 in step 1 get the games' new numbers.
// Each rewrite writes the kept records from the front and only then cuts the
// tail, so every record stays whole whenever the purge stops.
#pragma once

#include <cstdint>
#include <string_view>

#include "call/call_state.h"
#include "data/game_record.h"
#include "platform/files.h"

namespace vorlan::upkeep {

inline constexpr int32_t kDaysPerYear = 365;

// The age in days, on `today`, of a date stored as MM/DD/YY with its day of the
// year: `today`'s day less the date's day when their year digits (the 7th and
// 8th characters) agree, a year more when they differ, however many years
// lie between. A date later this year is negative.
int32_t DateAge(std::string_view date, int16_t day, const data::CallDate& today);

// A user is inactive when his last call is more than DaysKeepUsers days old.
bool UserIsInactive(std::string_view last_call_date, int16_t last_call_day,
                    const call::CallState& cs);

// With the league on, a game whose player one is of another board (an
// encoded record's name "NAME@BOARD") is left to its home board's purge.
bool HomeIsAnotherBoard(const uint8_t* bytes);

// A game is inactive when the more recent of its two players' last turns is
// more than DaysKeepGames days old; an empty date does not count, and a game
// with no date at all is kept.
bool GameIsInactive(const data::GameDates& dates, const call::CallState& cs);

// Makes sure a game file exists (an empty vorlstat.dat in the current
// directory when there is none anywhere), then purges. Without a user file
// there is nothing to purge. Sets UserRecordNumber to where the caller's
// record stands after the purge, when the file holds it, for his look-up.
void PurgeInactive(call::CallState& cs);

// Takes record `index` out of the open user file, compacting it in place,
// under a lock of the whole file (with LockingOn, when it is not empty). An
// `index` that names no record changes nothing.
void RemoveUserRecord(call::CallState& cs, platform::RecordFile& user_file, int32_t index);

}  // namespace vorlan::upkeep
