// Runs of bytes at a given offset of an open file, for the readers and
// writers that move many records or a whole text with one system call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlan::platform {

// Reads up to `n` bytes at `offset`; answers how many were read, fewer only
// at the end of the file. A failing read ends the program with a run-time
// error naming `path`.
std::size_t ReadBytesAt(int handle, int64_t offset, uint8_t* bytes, std::size_t n,
                        std::string_view path);

// Writes `n` bytes at `offset`; a failing or short write ends the program
// with a run-time error naming `path`.
void WriteBytesAt(int handle, int64_t offset, const uint8_t* bytes, std::size_t n,
                  std::string_view path);

}  // namespace vorlan::platform
