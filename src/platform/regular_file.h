// Reading a whole file that others may have put in place of the expected
// one: only a regular file of a bounded size is read, and nothing can make
// the read wait (a named pipe or a device is refused before any byte of it).
#pragma once

#include <cstddef>
#include <string>

namespace vorlan::platform {

enum class RegularFileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Reads the file at `path` (a symbolic link is followed) into `bytes` when it
// is a regular file of at most `max_bytes`. Failed leaves the system's reason
// in `why` ("Permission denied").
RegularFileRead ReadRegularFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                                std::string& why);

}  // namespace vorlan::platform
