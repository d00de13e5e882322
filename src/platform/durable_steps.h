// The low steps of the platform's file writers: every byte of a buffer
// written, and a directory's entries forced to the disk after a file was
// named, renamed or removed in it.
#pragma once

#include <string>
#include <string_view>

namespace vorlan::platform {

// Writes all of `bytes` to `fd`, again after a signal; false with errno set
// when a write fails (ENOSPC for one that writes nothing).
bool WriteAll(int fd, std::string_view bytes);

// The directory that holds `path`: "." for a bare name, "/" at the root.
std::string ContainingDirectory(const std::string& path);

// Syncs the directory `dir`; false when it cannot be opened or synced.
bool SyncDirectory(const std::string& dir);

}  // namespace vorlan::platform
