// Whole-file writes, bounded reads, and the clean-up of temporary files left
// by a writer that was killed.
#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/durable_steps.h"
#include "platform/io_errors.h"
#include "platform/regular_file.h"

namespace vorlan::platform {

namespace {

// ".NAME.PID.N.tmp": the process id of the writer, or 0 when the name is not
// of that pattern.
pid_t WriterOf(const std::string& name) {
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() < 8 || name[0] != '.' || !name.ends_with(kEnd)) return 0;
  // The name is taken apart from the right because NAME may hold dots itself:
  // ".vorluser.dat.812.3.tmp" gives serial 3 and process id 812.
  const std::string stem = name.substr(0, name.size() - kEnd.size());
  const std::size_t serial_dot = stem.rfind('.');
  if (serial_dot == std::string::npos || serial_dot == 0) return 0;
  const std::size_t pid_dot = stem.rfind('.', serial_dot - 1);
  if (pid_dot == std::string::npos || pid_dot == 0) return 0;
  const std::string serial = stem.substr(serial_dot + 1);
  const std::string pid = stem.substr(pid_dot + 1, serial_dot - pid_dot - 1);
  auto digits = [](const std::string& s) {
    // Digits alone are let through, since strtol would also take leading spaces and a sign.
    return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(serial) || !digits(pid)) return 0;
  const long value = std::strtol(pid.c_str(), nullptr, 10);
  // An id of 0 counts as no match, because kill with 0 would address the caller's own process
  // group.
  return value > 0 ? static_cast<pid_t>(value) : 0;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

WholeFileWriter::~WholeFileWriter() {
  Discard();
}

bool WholeFileWriter::Open(const std::string& path) {
  // A writer can be opened again: an unfinished file from the last use is removed first.
  Discard();
  path_ = path;
  const std::string dir = DirectoryOf(path);
  const std::string base = path.substr(dir.size());
  // The serial is shared by every writer of the process, so two writers on one path get different
  // names.
  static unsigned serial = 0;
  for (int tries = 0; tries < 100; ++tries) {
    std::string temp = dir + "." + base + "." + std::to_string(::getpid()) + "." +
                       std::to_string(++serial) + ".tmp";
    // O_EXCL refuses a name already in use, so another writer's file is never overwritten. The
    // file lies in the target's own directory because rename cannot cross file systems.
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ >= 0) {
      temp_ = std::move(temp);
      return true;
    }
    // Another serial helps only against a taken name; a missing directory, say, would fail every
    // time.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool WholeFileWriter::Write(std::string_view bytes) {
  return fd_ >= 0 && WriteAll(fd_, bytes);
}

bool WholeFileWriter::Finish() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  // The file is closed before the rename because close can still report a failed write, and then
  // the old file must stay in place.
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!closed || ::rename(temp_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    errno = err;
    return false;
  }
  // The temporary name no longer exists after the rename; forgetting it leaves the destructor
  // nothing to unlink.
  temp_.clear();
  return true;
}

// May be called in any state and more than once, as both the descriptor and the name are reset.
void WholeFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

int OpenRegularForReading(const std::string& path) {
  // Without O_NONBLOCK, opening a named pipe that has no writer would hang here. The type is then
  // checked on the open descriptor, so it is that of the very file handed back.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after close, which could change errno.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

void CloseHandle(int handle) {
  if (handle >= 0) ::close(handle);
}

bool WriteFileWhole(const std::string& path, std::string_view bytes) {
  WholeFileWriter out;
  if (!out.Open(path)) return false;
  if (!out.Write(bytes)) {
    // Discard closes and unlinks, and either may overwrite the errno the caller is to see.
    const int err = errno;
    out.Discard();
    errno = err;
    return false;
  }
  return out.Finish();
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, bool& too_big,
                                         bool follow_links) {
  std::string bytes;
  std::string why;
  const RegularFileRead read = ReadRegularFile(path, limit, bytes, why, follow_links);
  // Set on every path, so a caller can tell an oversized file from the other failures.
  too_big = read == RegularFileRead::TooLarge;
  if (read != RegularFileRead::Read) return std::nullopt;
  return bytes;
}

void RemoveFileIfThere(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) FailFromErrno(kAccessDenied, path);
}

int RemoveStaleTemporaryFiles(const std::string& dir) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const pid_t writer = WriterOf(name);
    // Signal 0 delivers nothing and only asks whether the process exists. If the id has since
    // passed to another process, the file stays until a later call finds that one gone.
    if (writer == 0) continue;
    // A writer that still runs (or runs under another user) keeps its file.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    // Plain joining needs `dir` to be empty or end in a slash, as DirectoryOf returns it.
    const std::string path = dir + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace vorlan::platform
