// Files that must be on the disk before the door goes on: the intent record
// of a change that spans several records, and the data files it changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlan::platform {

// Writes `bytes` as the file `path`, whole or not at all: into a temporary
// file beside it (named as TextWriter names its temporary files), synced,
// renamed over `path`, and the directory synced, so that after a kill or a
// power cut the file is either absent (or as before) or complete. Answers
// false with errno set when a step fails; the temporary file is then gone.
bool WriteFileSynced(const std::string& path, std::string_view bytes);

// Reads the regular file `path` whole into `bytes`. Answers false when there
// is no such file, when it is not a regular file (without `follow_links`
// also when it is a symbolic link) or when it holds more than `limit` bytes
// (errno ENOENT, EINVAL, ELOOP or EFBIG).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit,
                   bool follow_links = true);

// True when a directory entry of that name exists, whatever it is (a
// dangling symbolic link included).
bool EntryExists(const std::string& path);
// True for a symbolic link, whatever it names.
bool IsSymbolicLink(const std::string& path);

// Makes what was written to an open file reach the disk; a failure ends the
// program with a run-time error naming `path`.
void SyncFile(int handle, std::string_view path);

// Removes `path` (a missing file is no error) and syncs its directory; any
// other failure ends the program with a run-time error.
void RemoveFileSynced(const std::string& path);

// Unit tests that replay thousands of changes turn the syncs off (a kill
// cannot undo what reached the page cache; only a power cut could); the door
// never does.
void SetSyncsForTesting(bool on);

// The directory part of a path, with its trailing slash ("" for a bare name).
std::string DirectoryOf(const std::string& path);

// Removes, from `dir` ("" for the current directory), the temporary files of
// this program's own pattern (".NAME.PID.N.tmp") whose writing process no
// longer runs. Answers how many went.
int RemoveStaleTemporaryFiles(const std::string& dir);

}  // namespace vorlan::platform
