// In-memory files for the fuzz targets.
#include "fuzz_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vorlan::fuzz {

// The descriptor stays open because the path leads through it.
MemoryFile::MemoryFile() {
  fd_ = memfd_create("vorlan-fuzz", 0);
  if (fd_ < 0) Broken("memfd_create failed");
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

void MemoryFile::Set(std::string_view bytes) {
  // Emptied first, so a shorter input keeps no tail of a longer one.
  if (ftruncate(fd_, 0) != 0) Broken("ftruncate failed");
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pwrite may take only part of the bytes, so the loop continues from done.
    ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) Broken("pwrite failed");
    done += static_cast<std::size_t>(n);
  }
}

void Broken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  // Aborting makes the fuzzer record the input as a crash.
  std::abort();
}

}  // namespace vorlan::fuzz
