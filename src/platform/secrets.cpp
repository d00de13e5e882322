// Random bytes and owner-only files.
#include "platform/secrets.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/durable_steps.h"

namespace vorlan::platform {

// Fills a buffer from getrandom, and creates files that only their owner can read. Both report
// failure through the returned string, but in opposite senses: empty random bytes mean failure,
// while an empty text from the file writer means success.
std::string RandomBytes(std::size_t n) {
  std::string bytes(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::getrandom(bytes.data() + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    // A partly filled buffer would end in zero bytes, so it is dropped whole.
    if (r <= 0) return {};
    got += static_cast<std::size_t>(r);
  }
  return bytes;
}

std::string WriteNewPrivateFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return errno == EEXIST ? path + " is there already; it is left as it is"
                           : "cannot create " + path + ": " + std::strerror(errno);
  }
  // The mode asked for holds whatever the umask.
  ::fchmod(fd, 0600);
  const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  std::string error = ok ? std::string() : "cannot write " + path + ": " + std::strerror(errno);
  ::close(fd);
  // Removing the partial file also lets a later attempt succeed, since O_EXCL would refuse a name
  // that exists.
  if (!ok) ::unlink(path.c_str());
  return error;
}

bool RemovePrivateFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

}  // namespace vorlan::platform
