// Files handed from one program to another through directories: a packet
// put in place whole or not at all, the complete files of a folder, and the
// few checks and locks a tosser needs around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlan::platform {

// The names of the regular files in `dir` (no directories), sorted by
// name; none when the directory is missing.
std::vector<std::string> ListFiles(const std::string& dir);

// Creates `dir` and its parents as needed; false when it cannot be made.
bool MakeDirectories(const std::string& dir);

// Writes `bytes` under a temporary name beside `path`, syncs it, and links
// it into place without replacing anything there (readable by its owner only); the directory is
// synced too, so a kill or a power cut leaves the file whole or absent. Answers false (errno set)
// when `path` already exists or the write fails.
bool WriteNewFileDurably(const std::string& path, const std::string& bytes);

// The same, replacing a file that is there (rename over it). A private file
// may be read by its owner only; others also by everyone.
bool ReplaceFileDurably(const std::string& path, const std::string& bytes,
                        bool private_file = true);

// Renames within one file system; false (errno set) on failure.
bool MoveFile(const std::string& from, const std::string& to);

// Deletes a file; true when it is gone (also when it was never there).
bool RemoveFile(const std::string& path);

// True when the file exists and neither its group nor others may read or
// write it.
bool IsPrivateToOwner(const std::string& path);

// Seconds since 1970 (UTC), as the system clock (or libfaketime) says.
int64_t UnixSeconds();
// Those seconds as "YYYY-MM-DD HH:MM:SS", in UTC.
std::string UtcText(int64_t seconds);

// Opens (creating it, private to its owner) and locks a whole file
// exclusively, waiting for another holder; answers the descriptor, or -1.
int OpenLockedExclusive(const std::string& path);
// Closes a descriptor of OpenLockedExclusive, which drops its lock.
void CloseLocked(int fd);
// The size of an open file; a failure ends the program with a run-time error.
int64_t SizeOf(int fd);
// Cuts an open file to `size` bytes; a failure ends the program with a run-time error.
void TruncateTo(int fd, int64_t size, const std::string& path);
// Forces an open file's data to the disk.
void SyncFile(int fd);

// An exclusive lock on a whole file (created when missing), held while the
// object lives; for one program at a time on a set of files.
class FileGuard {
 public:
  // Answers false at once when another process holds it.
  bool TryLock(const std::string& path);
  ~FileGuard();
  FileGuard() = default;
  FileGuard(const FileGuard&) = delete;
  FileGuard& operator=(const FileGuard&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vorlan::platform
