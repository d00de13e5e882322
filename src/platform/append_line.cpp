// One line appended under the shared files' lock.
#include "platform/append_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/durable_steps.h"
#include "platform/files.h"

namespace vorlan::platform {

bool AppendLine(const std::string& path, std::string_view line, bool lock, int attempts,
                const std::function<void()>& wait) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  int32_t length = 0;
  if (fstat(fd, &st) == 0) length = static_cast<int32_t>(std::min<off_t>(st.st_size, INT32_MAX));
  bool locked = false;
  if (lock && length > 0) {
    LockResult result = LockRegion(fd, 0, length);
    for (int tried = 1; result == LockResult::Refused && tried < attempts; ++tried) {
      wait();
      result = LockRegion(fd, 0, length);
    }
    if (result == LockResult::Refused) {
      ::close(fd);
      return false;
    }
    locked = result == LockResult::Granted;
  }
  std::string text(line);
  text += "\r\n";
  // One write call, so that even without a lock another node's line is
  // never mixed into this one.
  const bool written = WriteAll(fd, text);
  if (locked) UnlockRegion(fd, 0, length);
  return ::close(fd) == 0 && written;
}

}  // namespace vorlan::platform
