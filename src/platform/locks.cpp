// Open-file-description locks.
#include "platform/locks.h"

#include <fcntl.h>

#include <cerrno>

namespace vorlan::platform {

namespace {

int Lock(int handle, short type, int32_t start, int32_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;  // required for open-file-description locks
  if (::fcntl(handle, F_OFD_SETLK, &fl) == 0) return 0;
  if (errno == EBADF && type == F_WRLCK) {
    // A file open only for reading (a drop file, a read-only dictionary)
    // can hold only a shared lock; it still keeps out every writer.
    fl.l_type = F_RDLCK;
    if (::fcntl(handle, F_OFD_SETLK, &fl) == 0) return 0;
  }
  switch (errno) {
    case EACCES:
    case EAGAIN:
    case EINTR:
    case ENOLCK:     // a network file system's lock manager is busy
    case ETIMEDOUT:  // or did not answer in time
      return kLockViolation;
    default:
      return kLockingUnavailable;
  }
}

}  // namespace

int LockRegion(int handle, int32_t start, int32_t length) {
  return Lock(handle, F_WRLCK, start, length);
}

int UnlockRegion(int handle, int32_t start, int32_t length) {
  return Lock(handle, F_UNLCK, start, length);
}

}  // namespace vorlan::platform
