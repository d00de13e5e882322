// Synced whole-file writes, the directory syncs they need, and the clean-up
// of temporary files left by a writer that was killed.
#include "platform/synced_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/io_errors.h"

namespace vorlan::platform {

namespace {

// Shared by the whole process: when it is off, file and directory syncs are skipped, while the
// order of write, close and rename stays the same.
bool syncs_on = true;

// A rename or removal is an entry in the directory, so syncing the file alone would not make it
// last; the directory needs an fsync of its own.
void SyncDirectory(const std::string& dir) {
  if (!syncs_on) return;
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the data is written; only its durability is at stake
  ::fsync(fd);
  ::close(fd);
}

// Goes on after a short write: if 40 of 60 bytes are taken, p moves on by 40 and the next call
// offers the last 20. On false, errno tells why.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno, so one is supplied for the caller to report.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// ".NAME.PID.N.tmp": the process id of the writer, or 0 when the name is not
// of that pattern.
pid_t WriterOf(const std::string& name) {
  // The parts are found from the right, since NAME may hold dots itself: ".user.dat.412.7.tmp"
  // loses ".tmp", then gives serial "7" and process id "412".
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() < 8 || name[0] != '.' || !name.ends_with(kEnd)) return 0;
  const std::string stem = name.substr(0, name.size() - kEnd.size());
  const std::size_t serial_dot = stem.rfind('.');
  if (serial_dot == std::string::npos || serial_dot == 0) return 0;
  const std::size_t pid_dot = stem.rfind('.', serial_dot - 1);
  // A dot at position 0 is the leading one, which means that there is no NAME, as in ".412.7.tmp".
  if (pid_dot == std::string::npos || pid_dot == 0) return 0;
  const std::string serial = stem.substr(serial_dot + 1);
  const std::string pid = stem.substr(pid_dot + 1, serial_dot - pid_dot - 1);
  auto digits = [](const std::string& s) {
    return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(serial) || !digits(pid)) return 0;
  const long value = std::strtol(pid.c_str(), nullptr, 10);
  // A process id of "0" counts as no match; to kill, 0 would mean the caller's own process group.
  return value > 0 ? static_cast<pid_t>(value) : 0;
}

}  // namespace

// The slash is kept so that a name can be appended directly: "bbs/topten.ans" gives "bbs/", and
// "topten.ans" gives "".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The rename puts a new file in place, so a symbolic link at `path` is itself replaced, and the
// old file's permissions are not carried over.
bool WriteFileSynced(const std::string& path, std::string_view bytes) {
  const std::string dir = DirectoryOf(path);
  const std::string base = path.substr(dir.size());
  static unsigned serial = 0;
  for (int tries = 0; tries < 100; ++tries) {
    const std::string temp = dir + "." + base + "." + std::to_string(::getpid()) + "." +
                             std::to_string(++serial) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      // A file left by an earlier process with the same id can hold this name; the next try takes
      // the next serial.
      if (errno == EEXIST) continue;
      return false;
    }
    // The data must be on the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    const bool ok = WriteAll(fd, bytes) && (!syncs_on || ::fsync(fd) == 0);
    const int err = errno;
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
      // When writing or syncing failed, its errno was saved before close could change it;
      // otherwise the failure is that of close or rename.
      const int failed = ok ? errno : err;
      ::unlink(temp.c_str());
      errno = failed;
      return false;
    }
    SyncDirectory(dir);
    return true;
  }
  return false;
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit,
                   bool follow_links) {
  bytes.clear();
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the fstat below then
  // refuses it.
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return false;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return false;
    }
    if (n == 0) break;
    // A file of exactly `limit` bytes passes. Checked while reading, the bound also holds for a
    // file that grows. On failure `bytes` may keep the part read so far, so the answer must be
    // looked at first.
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      ::close(fd);
      errno = EFBIG;
      return false;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

void SetSyncsForTesting(bool on) {
  syncs_on = on;
}

void SyncFile(int handle, std::string_view path) {
  if (!syncs_on) return;
  // EINVAL and EROFS come from descriptors that cannot be synced, such as a pipe, and are let
  // pass.
  if (::fdatasync(handle) != 0 && errno != EINVAL && errno != EROFS) {
    RunTimeError(kDiskWriteError, path);
  }
}

void RemoveFileSynced(const std::string& path) {
  // A missing file still leads to the directory sync, which covers a removal made earlier but not
  // yet synced.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) FailFromErrno(kAccessDenied, path);
  SyncDirectory(DirectoryOf(path));
}

// `dir` is joined to each name as it stands, so it needs its trailing slash, as DirectoryOf gives
// it. A directory that cannot be opened counts as nothing removed.
int RemoveStaleTemporaryFiles(const std::string& dir) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const pid_t writer = WriterOf(name);
    if (writer == 0) continue;
    // A writer that still runs (or runs under another user) keeps its file.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    const std::string path = dir + name;
    struct stat st {};
    // Only a regular file goes; a directory or link that happens to match the pattern stays.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace vorlan::platform
