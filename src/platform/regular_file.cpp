// Bounded reads of regular files on Linux.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vorlan::platform {

namespace {

// Opens a path without blocking, then checks type and size on the open descriptor rather than on
// the name, so a name swapped in between cannot change what was checked. The contents are then
// read in a loop that stops at the end of the file or one byte past the limit. Each way out after
// the open closes the descriptor.
constexpr std::size_t kGrowth = std::size_t{64} * 1024;

RegularFileRead Fail(std::string& why, int err) {
  why = std::strerror(err);
  return RegularFileRead::Failed;
}

}  // namespace

RegularFileRead ReadRegularFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                                std::string& why, bool follow_links) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
  int fd = ::open(path.c_str(),
                  O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    if (errno == ENOENT) return RegularFileRead::Missing;
    // O_NOFOLLOW makes a link in the last path component fail with ELOOP. When links are followed,
    // the same error means a chain that cannot be resolved, which is Failed.
    if (errno == ELOOP && !follow_links) return RegularFileRead::NotRegular;
    return Fail(why, errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(why, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return RegularFileRead::NotRegular;
  }
  if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    ::close(fd);
    return RegularFileRead::TooLarge;
  }
  // The file may grow while it is read; one byte past the bound tells.
  const std::size_t bound = max_bytes + 1;
  // The spare byte lets the read that finds the end run without growing the buffer: 10 bytes under
  // a limit of 10 get a buffer of 11, and the second read answers 0.
  bytes.assign(std::min(bound, static_cast<std::size_t>(st.st_size) + 1), '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got == bound) break;
      bytes.resize(std::min(bound, got + kGrowth));
    }
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      bytes.clear();
      return Fail(why, err);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > max_bytes) {
    bytes.clear();
    return RegularFileRead::TooLarge;
  }
  bytes.resize(got);
  return RegularFileRead::Read;
}

}  // namespace vorlan::platform
