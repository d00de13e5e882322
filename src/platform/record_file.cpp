// Record files: whole records read and written at a position.
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file_bytes.h"
#include "platform/io_errors.h"

namespace vorlan::platform {

// Keeps a file of equal-sized records behind one owned descriptor and a byte position. Open,
// OpenOrCreate or Create supplies the descriptor; Seek turns a record number into the position,
// and Read and Write work there and move on by one record only after full success. Moving hands
// the descriptor over and leaves the source closed. Failures leave through the run-time error
// functions, and using a closed object is such an error too.
RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

RecordFile::RecordFile(RecordFile&& o) noexcept
    : fd_(o.fd_), record_size_(o.record_size_), position_(o.position_), path_(std::move(o.path_)) {
  o.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
  if (this != &o) {
    // The descriptor held so far is closed first, since overwriting fd_ would leak it; the
    // self-assignment test keeps this from closing the file being moved.
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    record_size_ = o.record_size_;
    position_ = o.position_;
    path_ = std::move(o.path_);
    o.fd_ = -1;
  }
  return *this;
}

namespace {

// A data file is a regular file: anything else of that name (a FIFO, a
// device) is refused at once rather than waited on or read without end.
void CheckRegular(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) FailFromErrno(kDiskReadError, path);
  if (S_ISREG(st.st_mode)) return;
  ::close(fd);
  RunTimeError(kAccessDenied, path + " is not a regular file");
}

}  // namespace

RecordFile RecordFile::Open(const std::string& path, std::size_t record_size) {
  RecordFile f;
  f.path_ = path;
  f.record_size_ = record_size;
  f.fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // A file that may not be written is still opened for reading. RecordFile does not remember this;
  // a later Write fails with EBADF and reports access denied.
  if (f.fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    f.fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  if (f.fd_ < 0) FailFromErrno(kFileNotFound, path);
  CheckRegular(f.fd_, path);
  return f;
}

RecordFile RecordFile::OpenOrCreate(const std::string& path, std::size_t record_size) {
  RecordFile f;
  f.path_ = path;
  f.record_size_ = record_size;
  f.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (f.fd_ < 0) FailToCreate(path);
  CheckRegular(f.fd_, path);
  return f;
}

RecordFile RecordFile::Create(const std::string& path, std::size_t record_size) {
  RecordFile f = OpenOrCreate(path, record_size);
  // Emptied only after the regular-file check has passed, which O_TRUNC in the open call would not
  // allow.
  if (::ftruncate(f.fd_, 0) != 0) FailFromErrno(kDiskWriteError, path);
  return f;
}

int32_t RecordFile::RecordCount() const {
  struct stat st {};
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (::fstat(fd_, &st) != 0) FailFromErrno(kDiskReadError, path_);
  // The record size must not be zero. 1000 bytes in records of 128 count as 7, with 104 bytes left
  // over.
  return static_cast<int32_t>(static_cast<std::size_t>(st.st_size) / record_size_);
}

void RecordFile::Seek(int32_t record) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (record < 0) RunTimeError(131, path_);
  // Multiplied in 64 bits: record 20,000,000 of 128 bytes lies at 2,560,000,000, beyond a 32-bit
  // int. A position past the end is accepted here.
  position_ = static_cast<int64_t>(record) * static_cast<int64_t>(record_size_);
}

void RecordFile::Read(uint8_t* record) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (ReadBytesAt(fd_, position_, record, record_size_, path_) < record_size_) {
    RunTimeError(kDiskReadError, path_);
  }
  position_ += static_cast<int64_t>(record_size_);
}

void RecordFile::Write(const uint8_t* record) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) FailFromErrno(kDiskReadError, path_);
  std::size_t put = 0;
  while (put < record_size_) {
    ssize_t n = ::pwrite(fd_, record + put, record_size_ - put,
                         static_cast<off_t>(position_) + static_cast<off_t>(put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so it is treated as a full disk.
      const int err = n < 0 ? errno : ENOSPC;
      // A record that did not fit (a full disk) is taken off again, so the
      // file stays a whole number of records.
      struct stat now {};
      // If 50 bytes of a 128-byte record reach the end of a 512-byte file, its size of 562 is cut
      // back to 512. The result of the cut is ignored so that the write error is the one reported.
      if (::fstat(fd_, &now) == 0 && now.st_size > st.st_size) {
        [[maybe_unused]] const int cut = ::ftruncate(fd_, st.st_size);
      }
      RunTimeError(err == EBADF ? kAccessDenied : kDiskWriteError, path_);
    }
    put += static_cast<std::size_t>(n);
  }
  position_ += static_cast<int64_t>(record_size_);
}

void RecordFile::Truncate() {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  // After Seek(3) with 128-byte records the file keeps 384 bytes; a shorter file is extended with
  // zeros to that size.
  if (::ftruncate(fd_, static_cast<off_t>(position_)) != 0) FailFromErrno(kDiskWriteError, path_);
}

void RecordFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    // Keeps a second Close or the destructor from closing a descriptor number that may by then
    // belong to another file.
    fd_ = -1;
  }
}

}  // namespace vorlan::platform
