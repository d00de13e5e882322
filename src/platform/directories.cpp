// Directory tests on Linux.
#include "platform/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace vorlan::platform {

bool IsEnterableDirectory(const std::string& path) {
  std::string resolved = path.empty() ? std::string(".") : ResolvePath(path);
  struct stat st {};
  // The execute bit on a directory is the right to enter it, so one that exists but denies that
  // right answers false.
  return ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(resolved.c_str(), X_OK) == 0;
}

}  // namespace vorlan::platform
