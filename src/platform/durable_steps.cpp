// Whole writes and directory syncs on POSIX.
#include "platform/durable_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorlan::platform {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns zero leaves errno as it was, so a cause is set here for the caller.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::string> WriteSyncedTemporary(const std::string& path, std::string_view bytes,
                                                mode_t mode) {
  // The name depends only on path and process id, so a second call in the same process reuses and
  // truncates the same file.
  std::string temp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return std::nullopt;
  ::fchmod(fd, mode);  // the mode asked for, whatever the umask (where the file system keeps modes)
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // The descriptor is closed whether or not the write succeeded, and a failing close counts too,
  // since some file systems report a write error only there.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    // The unlink may change errno, so its value is carried across.
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    return std::nullopt;
  }
  return temp;
}

std::string ContainingDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The slash itself is the directory here: "/b" gives "/", while "a/b" gives "a" below.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace vorlan::platform
