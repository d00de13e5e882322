// The low steps of the platform's file writers: every byte of a buffer
// written, a synced temporary file to name into place, and a directory's
// entries forced to the disk after a file was named, renamed or removed in it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace vorlan::platform {

// Writes all of `bytes` to `fd`, again after a signal; false with errno set
// when a write fails (ENOSPC for one that writes nothing).
bool WriteAll(int fd, std::string_view bytes);

// Writes `bytes` to a temporary file beside `path` (NAME.tmpPID, with
// exactly `mode`; a link there is refused) and syncs it; answers its name,
// nothing (errno set, no file left) when a step fails.
std::optional<std::string> WriteSyncedTemporary(const std::string& path, std::string_view bytes,
                                                mode_t mode);

// The directory that holds `path`: "." for a bare name, "/" at the root.
std::string ContainingDirectory(const std::string& path);

// Syncs the directory `dir`; false when it cannot be opened or synced.
bool SyncDirectory(const std::string& dir);

}  // namespace vorlan::platform
