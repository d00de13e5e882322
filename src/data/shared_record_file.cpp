// The open-lock-work-unlock-close bracket for shared record files.
#include "data/shared_record_file.h"

#include <limits>
#include <utility>

#include "data/file_access.h"
#include "data/game_record.h"
#include "data/intent_log.h"
#include "data/user_record.h"
#include "platform/paths.h"

namespace vorlan::data {

namespace {

// The product is formed in 64 bits because count times size can pass the 32-bit range; a larger
// file is reported as the largest int32_t, which then becomes the length of the lock.
int32_t LengthOf(const platform::RecordFile& file) {
  const int64_t bytes =
      static_cast<int64_t>(file.RecordCount()) * static_cast<int64_t>(file.RecordSize());
  return bytes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(bytes);
}

// The file's own name (after the last slash) is `name`, in any letter case.
bool NamedLike(const std::string& path, std::string_view name) {
  // Without a slash the whole path is the file's own name.
  const std::size_t slash = path.rfind('/');
  const std::string_view base = slash == std::string::npos
                                    ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
  if (base.size() != name.size()) return false;
  for (std::size_t i = 0; i < base.size(); ++i) {
    // Folds ASCII letters only, independent of the locale: 'A' is 65 and becomes 97, 'a'. Other
    // characters must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(base[i]) != lower(name[i])) return false;
  }
  return true;
}

}  // namespace

SharedRecordFile::SharedRecordFile(const FileWaits& waits, bool locking_on,
                                   platform::RecordFile file)
    : SharedRecordFile(waits, locking_on, std::move(file), Completion::Check) {}

SharedRecordFile::SharedRecordFile(const FileWaits& waits, bool locking_on,
                                   platform::RecordFile file, Completion completion)
    : file_(std::move(file)), lock_length_(LengthOf(file_)) {
  if (locking_on) {
    // An empty file is locked over its first record: two nodes adding the
    // first record at once must not both write it at position 0.
    locked_range_ = lock_length_ > 0 ? lock_length_ : static_cast<int32_t>(file_.RecordSize());
    Lock(waits);
  }
  // Runs with this file's lock already held when locking is on. The brackets opened inside the
  // completion pass Skip, or each would find the same intent and start completing it again.
  if (completion == Completion::Check) CompleteInterruptedChange(waits, locking_on);
}

void SharedRecordFile::Lock(const FileWaits& waits) {
  WaitForFileAccess(waits, file_.Handle(), 0, locked_range_);
  // Set only once the wait has returned, so a wait that ends the call leaves nothing marked for
  // unlocking.
  locked_ = true;
}

void SharedRecordFile::Unlock() {
  // Makes a second call do nothing, which lets Close() be followed by the destructor.
  if (!locked_) return;
  platform::UnlockRegion(file_.Handle(), 0, locked_range_);  // the answer does not matter
  locked_ = false;
}

void SharedRecordFile::CompleteInterruptedChange(const FileWaits& waits, bool locking_on) {
  const bool games = NamedLike(file_.Path(), kGameFileName);
  // Other shared files, such as the dictionary, have no part in an interrupted change and leave at
  // once.
  if (!games && !NamedLike(file_.Path(), kUserFileName)) return;
  const std::string game_path = games ? file_.Path() : platform::FindFile(kGameFileName);
  if (game_path.empty()) return;
  // The intent's path is derived from the game file's path, so a bracket on the user file has to
  // find the game file first.
  const std::string intent = IntentPathFor(game_path);
  if (!platform::FileExists(intent)) return;
  if (games) {
    const std::string user_path = platform::FindFile(kUserFileName);
    if (user_path.empty()) {
      // With no user file to be found, the completion gets the game file alone.
      CompleteIntent(intent, file_, nullptr);
      return;
    }
    // Opened while this bracket holds the game file's lock, which gives the order game file, then
    // user file. It is released at the return, before the game file.
    SharedRecordFile users(waits, locking_on,
                           platform::RecordFile::Open(user_path, kUserRecordSize),
                           Completion::Skip);
    CompleteIntent(intent, file_, &users.File());
    return;
  }
  // The game file's lock comes first: this one is given up meanwhile.
  const bool was_locked = locked_;
  // Waiting for the game file while holding the user file could deadlock with a node that holds
  // the game file and waits for the user file. Unlock() clears `locked_`, hence the copy taken
  // above.
  Unlock();
  {
    SharedRecordFile game_file(waits, locking_on,
                               platform::RecordFile::OpenOrCreate(game_path, kGameRecordSize),
                               Completion::Skip);
    // A second opening of this same file, with its own lock. The inner scope releases it and then
    // the game file before this bracket locks again.
    SharedRecordFile users(waits, locking_on,
                           platform::RecordFile::Open(file_.Path(), kUserRecordSize),
                           Completion::Skip);
    CompleteIntent(intent, game_file.File(), &users.File());
  }
  // Takes the same range as before. Other nodes may have changed the file in between, so nothing
  // read from it earlier may be relied on.
  if (was_locked) Lock(waits);
}

SharedRecordFile::SharedRecordFile(CallRecords& cs, platform::RecordFile file)
    : SharedRecordFile(cs.Waits, cs.LockingOn, std::move(file)) {}

SharedRecordFile::~SharedRecordFile() {
  Close();
}

void SharedRecordFile::ReadRecord(int32_t position, uint8_t* bytes) {
  // The position counts records, not bytes, and `bytes` must have room for one whole record.
  file_.Seek(position);
  file_.Read(bytes);
}

void SharedRecordFile::WriteRecord(int32_t position, const uint8_t* bytes) {
  // A position equal to the record count adds a record at the end, as enrolling a new user does.
  file_.Seek(position);
  file_.Write(bytes);
}

void SharedRecordFile::Close() {
  // The unlock needs the open handle, so it comes before the close.
  Unlock();
  file_.Close();
}

}  // namespace vorlan::data
