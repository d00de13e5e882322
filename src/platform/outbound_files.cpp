// Files handed to a mailer: synced writes, busy flags, plain listings.
#include "platform/outbound_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/durable_steps.h"
#include "platform/regular_file.h"

namespace vorlan::platform {

namespace {

// Reads errno, so it has to run before any clean-up call that could change it.
std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string MakeOutboundDirectories(const std::string& path) {
  if (path.empty()) return "no directory named";
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) ? std::string() : "not a directory: " + path;
  }
  std::string parent = ContainingDirectory(path);
  // A path that is its own containing directory ends the climb, which would otherwise recurse
  // without end. For a/b/c with only a present, the calls go up to a, then make a/b and a/b/c on
  // the way back.
  if (parent != path) {
    std::string error = MakeOutboundDirectories(parent);
    if (!error.empty()) return error;
  }
  // EEXIST is let through because another process can create the directory between the stat above
  // and this call.
  if (::mkdir(path.c_str(), 0770) != 0 && errno != EEXIST) return Reason("cannot create", path);
  return {};
}

std::string AbsoluteDirectory(const std::string& path) {
  // With a null buffer realpath allocates the result, which is why it is copied and freed.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result(real);
  std::free(real);
  struct stat st {};
  // realpath also succeeds for a plain file, so the kind is checked separately.
  if (::stat(result.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return result;
}

std::string WriteNewFileSynced(const std::string& path, std::string_view bytes, bool& taken) {
  taken = false;
  // The temporary lies beside the target because a hard link cannot cross file systems.
  const std::optional<std::string> temp = WriteSyncedTemporary(path, bytes, 0640);
  if (!temp) return Reason("cannot write a temporary file beside", path);
  // link() never replaces: a packet still waiting under that name stays.
  if (::link(temp->c_str(), path.c_str()) != 0) {
    // errno is read before the unlink below can overwrite it. A taken name comes back with an
    // empty error, so callers must look at both answers.
    taken = errno == EEXIST;
    std::string error = taken ? std::string() : Reason("cannot link to", path);
    ::unlink(temp->c_str());
    return error;
  }
  ::unlink(temp->c_str());
  // By now the file already stands under its name: an error from here does not mean that `path` is
  // absent.
  if (!SyncDirectory(ContainingDirectory(path)))
    return Reason("cannot sync the directory of", path);
  return {};
}

std::string AppendSynced(const std::string& path, std::string_view text) {
  // O_NONBLOCK keeps the open from hanging when a pipe with no reader lies at `path`; O_NOFOLLOW
  // refuses a link only as the last component.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0660);
  if (fd < 0) return Reason("cannot open", path);
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  std::string error = ok ? std::string() : Reason("cannot write", path);
  // close can report a delayed write error, but it must not replace the reason of an earlier
  // failure.
  if (::close(fd) != 0 && ok) error = Reason("cannot write", path);
  if (error.empty() && !SyncDirectory(ContainingDirectory(path))) {
    error = Reason("cannot sync the directory of", path);
  }
  return error;
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  std::string bytes;
  std::string why;
  // `why` is dropped, so callers cannot tell a missing file from one over the limit.
  if (ReadRegularFile(path, limit, bytes, why, false) != RegularFileRead::Read) return std::nullopt;
  return bytes;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself, so a link whose target is gone still counts as present.
  return ::lstat(path.c_str(), &st) == 0;
}

BusyFlag TakeBusyFlag(const std::string& path) {
  // O_EXCL makes the test and the creation one step: of two processes trying at once, only one
  // gets the flag.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? BusyFlag::kHeldByOther : BusyFlag::kFailed;
  std::string pid = std::to_string(::getpid()) + "\n";
  bool ok = WriteAll(fd, pid);
  ::close(fd);
  // A flag without its owner's id is removed again, or the address would look busy with nobody
  // holding it.
  if (!ok) {
    ::unlink(path.c_str());
    return BusyFlag::kFailed;
  }
  return BusyFlag::kTaken;
}

// Removes the flag without looking at the id inside, so call it only after TakeBusyFlag answered
// kTaken.
void ReleaseBusyFlag(const std::string& path) {
  ::unlink(path.c_str());
}

std::vector<std::string> ListPlainFiles(const std::string& dir) {
  std::vector<std::string> names;
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return names;
  // On success the stream owns dfd and closedir closes it; only the failure path closes it
  // directly.
  DIR* d = ::fdopendir(dfd);
  if (d == nullptr) {
    ::close(dfd);
    return names;
  }
  while (dirent* e = ::readdir(d)) {
    struct stat st {};
    // Looking names up relative to dfd keeps to the opened directory even if its path is renamed
    // meanwhile. An entry deleted since readdir fails here and is skipped, and "." and ".." drop
    // out as directories.
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      names.emplace_back(e->d_name);
    }
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vorlan::platform
