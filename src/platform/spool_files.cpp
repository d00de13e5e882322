// Spool files on POSIX: temporary names, fsync, link and rename, OFD locks.
#include "platform/spool_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/durable_steps.h"
#include "platform/io_errors.h"
#include "platform/regular_file.h"

namespace vorlan::platform {

// Lists, writes, moves, removes and locks files by path. New contents go to a synced temporary
// file first and get their final name by link or rename, after which the directory is synced so
// that the name lasts too. Locks belong to the open file description: they are held as long as the
// descriptor stays open and end when it is closed. A directory that cannot be opened lists as
// empty, and names come back sorted because readdir promises no order.
std::vector<std::string> ListFiles(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = ContainingDirectory(dir);
  // The comparison ends the recursion at a path that is its own containing directory.
  if (parent != dir && !MakeDirectories(parent)) return false;
  // EEXIST counts as success because another process may have made the directory since the stat
  // above.
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteNewFileDurably(const std::string& path, const std::string& bytes) {
  const auto temp = WriteSyncedTemporary(path, bytes, 0600);
  if (!temp) return false;
  // link() refuses an existing name, so two senders never overwrite each other.
  const bool linked = ::link(temp->c_str(), path.c_str()) == 0;
  // The unlink and the directory sync can both change errno, so the link's own result is put back
  // for the caller, who can tell a taken name (EEXIST) from other failures.
  const int err = errno;
  ::unlink(temp->c_str());
  if (linked) SyncDirectory(ContainingDirectory(path));
  errno = err;
  return linked;
}

bool ReplaceFileDurably(const std::string& path, const std::string& bytes, bool private_file) {
  const auto temp = WriteSyncedTemporary(path, bytes, private_file ? 0600 : 0644);
  if (!temp) return false;
  if (::rename(temp->c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp->c_str());
    errno = err;
    return false;
  }
  SyncDirectory(ContainingDirectory(path));
  return true;
}

bool MoveFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncDirectory(ContainingDirectory(to));
  return true;
}

bool RemoveFile(const std::string& path) {
  // A file already gone counts as removed, so a removal can be repeated after an interruption.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
    SyncDirectory(ContainingDirectory(path));
    return true;
  }
  return false;
}

bool IsPrivateToOwner(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // Any group or other bit fails the test: 0600 passes, 0640 leaves 040 and does not.
  return (st.st_mode & 077) == 0;
}

int64_t UnixSeconds() {
  return static_cast<int64_t>(::time(nullptr));
}

// Waits until the lock is free. The zero length in the lock request covers the whole file, however
// far it grows, and a signal during the wait only restarts it. The caller must hand the descriptor
// to CloseLocked, which releases the lock.
int OpenLockedExclusive(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  while (::fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

void CloseLocked(int fd) {
  if (fd >= 0) ::close(fd);
}

int64_t SizeOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) FailFromErrno(kDiskReadError, "league file");
  return static_cast<int64_t>(st.st_size);
}

void TruncateTo(int fd, int64_t size, const std::string& path) {
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) FailFromErrno(kDiskWriteError, path);
}

void SyncFile(int fd) {
  ::fsync(fd);
}

std::string UtcText(int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// Answers at once instead of waiting. A guard that already holds a lock answers true without
// looking at the path, so one guard serves one file.
bool FileGuard::TryLock(const std::string& path) {
  if (fd_ >= 0) return true;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

FileGuard::~FileGuard() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vorlan::platform
