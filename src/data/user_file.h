// The user file vorluser.dat: finding or enrolling the caller, writing the
// caller's record back, and the caller's daily counter file.
//
// Both routines find the file as every reader does: in the current directory,
// then along PATH; a missing file is created in the current directory at the
// first enrolment. Both work inside the locking bracket of SharedRecordFile.
#pragma once

#include <functional>
#include <string>

#include "data/call_records.h"
#include "data/shared_record_file.h"

namespace vorlan::data {

// The counter file of a caller whose name holds no letter or digit. The
// underscores keep it apart from every name made of a caller's letters.
inline constexpr char kNamelessCallerFileName[] = "_NONAME_.CNT";

// Finds the caller (DoorInfo's CallerName, compared exactly, case and all)
// in the user file, or enrols him with a new record at the end of the file.
// Sets CurrentUser (its LastCallDate and LastCallDay to Today, in memory
// only for a returning caller), UserRecordNumber, PreviousCallDate (empty for
// a new caller) and CallerFileName, and deletes the caller's counter file
// from the current directory at his first call of a new day.
//
// UserRecordNumber on entry is where the caller's record is expected (the
// start-up purge notes it while it reads the file): a record holding his
// name there is taken without reading the rest of the file.
void FindOrEnrolUser(CallRecords& cs, const std::string& caller_name);

// The name the caller is known by in the user file: the drop file's caller
// name (DoorInfo's CallerName), cut to the field's 40 characters.
std::string CallerUserName(const std::string& caller_name);

// Writes CurrentUser back into the user file. Another node's purge may have
// moved the record since it was read, so under the lock the record is looked
// for again: first at UserRecordNumber, then by UserName through the file;
// UserRecordNumber follows it. A caller whose record has gone is appended.
//
// The caller's games and wins are kept as the file holds them and copied
// into CurrentUser: other nodes change them while he plays (a game ended
// elsewhere renumbers his GameSlots, an opponent's last turn credits him a
// win), and this node changes them only in the file, through `change`, which
// is applied to the merged record under the same lock before it is written.
void WriteUserRecord(CallRecords& cs, const std::function<void(UserRecord&)>& change = {});

// Opens and locks the user file as WriteUserRecord does, for work that must
// hold its lock across more than one write: a change to the game file and
// the caller's list that names it are written under both locks, taken in the
// order every node uses, the game file's first and then the user file's.
SharedRecordFile LockUserFile(CallRecords& cs);

// Finds the caller's record as WriteUserRecord does (UserRecordNumber
// follows it) and takes its games and wins into CurrentUser, after `stored`
// has changed the file's record as the change being made will leave it (a
// caller whose record has gone has `stored` applied to CurrentUser). Writes
// nothing: answers where the caller's record is to be written.
int32_t MergeCallerRecord(CallRecords& cs, SharedRecordFile& users,
                          const std::function<void(UserRecord&)>& stored = {});

// The position of the first record holding `name` (exact, case and all), or
// -1 when there is none.
int32_t FirstRecordNamed(SharedRecordFile& users, const std::string& name);

// WriteUserRecord in a user file the caller has opened and locked.
void WriteUserRecord(CallRecords& cs, SharedRecordFile& users,
                     const std::function<void(UserRecord&)>& change = {});

// The counter file's name for a user name: its ASCII letters and digits;
// more than 8 of them become the first 8, a ".", and the last 3
// (JOHN Q. PUBLIC-SMITH gives JOHNQPUB.ITH); none give kNamelessCallerFileName.
// Since the file is deleted each new day, a name that would spell one of the
// door's own files in any letter case (IsDoorFileName: data files, pictures,
// bulletins, drop files, ...) gets "_" for its first character instead.
std::string CallerFileNameFor(const std::string& user_name);

// The counter file is looked for by its exact name, and only a regular file
// (not a symbolic link) that holds a count, digits and at most one line end,
// or nothing, is taken for one: on Linux a program or a data file without an
// extension may carry a caller's letters (a caller named "Vorlan" beside the
// vorlan program), and the door must never delete or rewrite it.
inline constexpr int32_t kCounterFileMaxBytes = 64;
bool IsCounterFile(const std::string& path);

}  // namespace vorlan::data
