// The open-lock-work-unlock-close bracket for shared record files.
#include "data/shared_record_file.h"

#include <limits>
#include <utility>

#include "data/file_access.h"

namespace vorlan {

namespace {

int32_t LengthOf(const platform::RecordFile& file) {
  const int64_t bytes =
      static_cast<int64_t>(file.RecordCount()) * static_cast<int64_t>(file.RecordSize());
  return bytes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(bytes);
}

}  // namespace

SharedRecordFile::SharedRecordFile(DoorContext& door, bool LockingOn, platform::RecordFile file)
    : file_(std::move(file)), lock_length_(LengthOf(file_)) {
  if (LockingOn) {
    // An empty file is locked over its first record: two nodes adding the
    // first record at once must not both write it at position 0.
    locked_range_ = lock_length_ > 0 ? lock_length_ : static_cast<int32_t>(file_.RecordSize());
    WaitForFileAccess(door, file_.Handle(), 0, locked_range_, door.FossilInUse, door.Info.LocalMode);
    locked_ = true;
  }
}

SharedRecordFile::SharedRecordFile(CallState& cs, platform::RecordFile file)
    : SharedRecordFile(cs.Door, cs.LockingOn, std::move(file)) {}

SharedRecordFile::~SharedRecordFile() {
  Close();
}

void SharedRecordFile::ReadRecord(int32_t position, uint8_t* bytes) {
  file_.Seek(position);
  file_.Read(bytes);
}

void SharedRecordFile::WriteRecord(int32_t position, const uint8_t* bytes) {
  file_.Seek(position);
  file_.Write(bytes);
}

void SharedRecordFile::Close() {
  if (locked_) {
    platform::UnlockRegion(file_.Handle(), 0, locked_range_);  // the answer does not matter
    locked_ = false;
  }
  file_.Close();
}

}  // namespace vorlan
