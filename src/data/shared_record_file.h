// The locking bracket around every use of a shared record file (the user
// file, the game file, the dictionary, the proposed words).
//
//   1. The owner opens the file (RecordFile::Open, or Create for a new one)
//      and hands it over.
//   2. LockLength := the records in the file now x the record size.
//   3. With LockingOn: WaitForFileAccess(0, LockLength), which may end the
//      call. An empty file is locked over the size of one record instead, so
//      that two nodes adding the first record at once cannot both write it
//      at position 0 and lose one of them.
//   4. The owner reads, seeks and writes through File().
//   5. Close(), or the destructor: unlock the same range when it was locked,
//      then close.
//
// Every node locks from byte 0, so any two locks on a non-empty file overlap
// and one node at a time works on it, even though records appended past
// LockLength are not themselves covered. Another node may have appended
// records between the opening and the grant of the lock, so the work must
// count the records again after the bracket is entered (RecordCount() does;
// LockLength stays the count at opening, for the unlock).
//
// Entering the bracket on the game file or the user file also completes a
// change that a door killed in the middle of it left behind (its intent
// record, data/intent_log.h), before the owner reads a byte: under the game
// file's lock and then the user file's, as the change itself was made. A
// bracket on the user file alone gives its lock up meanwhile, so that the
// locks are taken in that order.
//
// The destructor also runs when the call ends in the middle of the work (a
// refused lock elsewhere, a run-time error): the range is released and the
// file closed, and nothing more is written.
//
//   SharedRecordFile users(cs, platform::RecordFile::Open(path, kUserRecordSize));
//   for (int32_t n = 0; n < users.RecordCount(); ++n) { ... users.ReadRecord(n, bytes) ... }
#pragma once

#include <cstdint>

#include "data/call_records.h"
#include "data/file_access.h"
#include "platform/files.h"

namespace vorlan::data {

class SharedRecordFile {
 public:
  // Enters the bracket on an open file (opened with Open or OpenOrCreate,
  // never Create, which would empty another node's new file); locks it when
  // `locking_on`.
  SharedRecordFile(const FileWaits& waits, bool locking_on, platform::RecordFile file);
  // The same with the call's waits and LockingOn.
  SharedRecordFile(CallRecords& cs, platform::RecordFile file);
  ~SharedRecordFile();
  SharedRecordFile(const SharedRecordFile&) = delete;
  SharedRecordFile& operator=(const SharedRecordFile&) = delete;

  platform::RecordFile& File() { return file_; }
  // The locked range's length: records at opening x record size.
  int32_t LockLength() const { return lock_length_; }
  bool Locked() const { return locked_; }
  // Whole records in the file now.
  int32_t RecordCount() const { return file_.RecordCount(); }

  // Reads / writes one record at a 0-based position (the record size's bytes).
  void ReadRecord(int32_t position, uint8_t* bytes);
  void WriteRecord(int32_t position, const uint8_t* bytes);

  // Unlocks and closes; safe to call twice.
  void Close();

 private:
  enum class Completion { Check, Skip };
  SharedRecordFile(const FileWaits& waits, bool locking_on, platform::RecordFile file,
                   Completion completion);
  void Lock(const FileWaits& waits);
  void Unlock();
  void CompleteInterruptedChange(const FileWaits& waits, bool locking_on);

  platform::RecordFile file_;
  int32_t lock_length_ = 0;
  int32_t locked_range_ = 0;
  bool locked_ = false;
};

}  // namespace vorlan::data
