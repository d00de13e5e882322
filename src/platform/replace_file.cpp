// Whole-file replacement through a temporary file and a rename.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/program_end.h"

namespace vorlan::platform {

namespace {

// Builds the new contents in a temporary file, syncs and closes it, and only then renames it over
// the target, so readers of the name see one whole file or the other. A single success flag
// carries through the steps: after the first failure the later ones are skipped, the temporary
// file is removed and the saved errno becomes the run-time error.
bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines) {
  // The temporary name shares the target's directory because rename cannot cross file systems;
  // mkstemp fills in the X's in place.
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) RunTimeError(DosErrorFromErrno(errno, kAccessDenied), path);

  struct stat old {};
  bool ok = true;
  if (::stat(path.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    RunTimeError(DosErrorFromErrno(saved, kDiskWriteError), path);
  }
}

}  // namespace vorlan::platform
