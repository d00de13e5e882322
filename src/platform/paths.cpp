// Path look-up without regard to letter case, and whole-file operations.
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/io_errors.h"

namespace vorlan::platform {

namespace {

// Folds ASCII letters only; bytes above 127, such as accented letters, must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// True for whatever exists and is not a directory, so a device or a pipe counts too. Links are
// followed.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The entry of `dir` whose name matches `name` ignoring case, or empty.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // If several names differ only in case, the first that readdir returns wins, and that order is
    // not defined.
    if (SameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

// Turns a DOS-style path into one that matches the disk, component by component. With
// data/USERS.DAT on disk, "DATA\Users.dat" becomes "data/USERS.DAT"; if data holds no such file,
// the answer is "data/Users.dat", usable for creating it.
std::string ResolvePath(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  // A path that exists as written is taken at once, so an exact match beats one that differs in
  // case.
  if (p.empty() || Exists(p)) return p;

  std::string result;
  std::size_t i = 0;
  if (p[0] == '/') {
    result = "/";
    i = 1;
  }
  // Once a component matches nothing, the rest cannot exist either and is
  // kept as written.
  bool matching = true;
  // After the last component i is size + 1, which ends the loop; a trailing slash gives one more,
  // empty component, which is skipped.
  while (i <= p.size()) {
    std::size_t slash = p.find('/', i);
    if (slash == std::string::npos) slash = p.size();
    std::string comp = p.substr(i, slash - i);
    i = slash + 1;
    if (comp.empty()) continue;
    const std::string dir = result.empty() ? "." : result;
    std::string prefix = result;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    // "." and ".." are kept as they are, and a component that exists exactly is not searched for.
    if (matching && comp != "." && comp != ".." && !Exists(prefix + comp)) {
      std::string m = MatchInDirectory(dir, comp);
      if (m.empty()) {
        matching = false;
      } else {
        comp = m;
      }
    }
    result = prefix + comp;
  }
  return result;
}

std::string FindFile(std::string_view name) {
  std::string here = ResolvePath(name);
  if (IsRegularFile(here)) return here;
  // A name with a directory part refers to one place, so PATH is not searched for it.
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return {};
  }
  const char* env = std::getenv("PATH");
  if (env == nullptr) return {};
  std::string path_list(env);
  std::size_t start = 0;
  while (start <= path_list.size()) {
    std::size_t colon = path_list.find(':', start);
    if (colon == std::string::npos) colon = path_list.size();
    std::string dir = path_list.substr(start, colon - start);
    start = colon + 1;
    // An empty PATH entry is passed over; the current directory was already tried first.
    if (dir.empty()) continue;
    std::string candidate = ResolvePath(dir + "/" + std::string(name));
    if (IsRegularFile(candidate)) return candidate;
  }
  return {};
}

// For a file that may have to be created: when the search finds nothing, the answer is a path
// relative to where the name points, with existing directories in their real case.
std::string FindOrNameHere(std::string_view name) {
  std::string path = FindFile(name);
  return path.empty() ? ResolvePath(name) : path;
}

bool FileExists(const std::string& path) {
  return IsRegularFile(path);
}

void EraseFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) FailFromErrno(kFileNotFound, path);
}

void RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  // Only a move between file systems goes on to the copy; other failures end the program here.
  if (errno != EXDEV) FailFromErrno(kAccessDenied, to);
  // Different file systems: copy, then remove the original.
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) FailFromErrno(kFileNotFound, from);
  // O_TRUNC replaces an existing target, as rename does. The copy gets mode 0644 less the umask,
  // not the mode of the original.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    FailFromErrno(kAccessDenied, to);
  }
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      ::close(in);
      ::close(out);
      FailFromErrno(kDiskReadError, from);
    }
    if (n == 0) break;
    if (::write(out, buf, static_cast<std::size_t>(n)) != n) {
      ::close(in);
      ::close(out);
      FailFromErrno(kDiskWriteError, to);
    }
  }
  ::close(in);
  // The original is removed only after close succeeds, since close can be the first to report that
  // data did not reach the disk.
  if (::close(out) != 0) FailFromErrno(kDiskWriteError, to);
  ::unlink(from.c_str());
}

}  // namespace vorlan::platform
