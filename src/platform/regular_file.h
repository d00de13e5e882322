// Reading a whole file that others may have put in place of the expected
// one: only a regular file of a bounded size is read, and nothing can make
// the read wait (a named pipe or a device is refused before any byte of it).
#pragma once

#include <cstddef>
#include <string>

namespace vorlan::platform {

enum class RegularFileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Reads the file at `path` into `bytes` when it is a regular file of at most
// `max_bytes`. A symbolic link is followed unless `follow_links` is false, when
// it is NotRegular. Failed leaves the system's reason in `why` ("Permission
// denied"). The one bounded read of a whole file: the other whole-file readers
// answer through it.
RegularFileRead ReadRegularFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                                std::string& why, bool follow_links = true);

}  // namespace vorlan::platform
