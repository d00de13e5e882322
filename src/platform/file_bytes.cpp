// Positioned reads and writes of byte runs on Linux.
#include "platform/file_bytes.h"

#include <unistd.h>

#include <cerrno>

#include "platform/program_end.h"

namespace vorlan::platform {

std::size_t ReadBytesAt(int handle, int64_t offset, uint8_t* bytes, std::size_t n,
                        std::string_view path) {
  // Checked before the loop, so a closed handle is an error even when n is zero.
  if (handle < 0) RunTimeError(kFileNotOpen, path);
  std::size_t got = 0;
  while (got < n) {
    // A short read is resumed where it stopped: with n 100 and 60 bytes received, the next call
    // asks for 40 at offset + 60. The descriptor's own file position does not move.
    const ssize_t r =
        ::pread(handle, bytes + got, n - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) RunTimeError(kDiskReadError, path);
    // At the end of the file the rest of the buffer stays untouched, so the caller must go by the
    // count.
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

void WriteBytesAt(int handle, int64_t offset, const uint8_t* bytes, std::size_t n,
                  std::string_view path) {
  if (handle < 0) RunTimeError(kFileNotOpen, path);
  std::size_t put = 0;
  while (put < n) {
    const ssize_t w = ::pwrite(handle, bytes + put, n - put,
                               static_cast<off_t>(offset) + static_cast<off_t>(put));
    if (w < 0 && errno == EINTR) continue;
    // On a non-negative handle EBADF normally means it was opened only for reading, hence access
    // denied.
    if (w <= 0) RunTimeError(w < 0 && errno == EBADF ? kAccessDenied : kDiskWriteError, path);
    put += static_cast<std::size_t>(w);
  }
}

}  // namespace vorlan::platform
