// Files written whole or not at all, read whole within a bound, looked at
// without following links, and the temporary files a killed writer left.
//
// Nothing here syncs to the disk: these guard against a door killed or hung
// up at any moment, whose written pages the system keeps. (A sync of the
// files a purge rewrites costs several times the purge itself.)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlan::platform {

// Writes `bytes` as the file `path`, whole or not at all: into a temporary
// file beside it (named as TextWriter names its temporary files) renamed
// over `path`, so that after a kill the file is as before or complete.
// Answers false with errno set when a step fails; the temporary file is then
// gone.
bool WriteFileWhole(const std::string& path, std::string_view bytes);

// A file written under a temporary name beside `path` (named as TextWriter
// names its temporary files) and put in place whole by Finish; one destroyed
// unfinished is removed.
class WholeFileWriter {
 public:
  WholeFileWriter() = default;
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Answers false with errno set when the temporary file cannot be made.
  bool Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Answers false with errno set when the bytes could not all be written.
  bool Write(std::string_view bytes);
  // Closes the file and renames it over `path`; false with errno set (and
  // the temporary file gone) when a step fails.
  bool Finish();
  void Discard();

 private:
  int fd_ = -1;
  std::string path_;
  std::string temp_;
};

// Opens a regular file for reading without waiting on it; the handle, or -1
// with errno set (EINVAL for a file that is not a regular file).
int OpenRegularForReading(const std::string& path);
void CloseHandle(int handle);

// The bytes of the regular file `path`, read whole. Answers nothing when
// there is no such file, when it is not a regular file (without
// `follow_links` also when it is a symbolic link), when it cannot be read,
// or when it holds more than `limit` bytes: then `too_big` is set and
// nothing is read. A named pipe or a device is never waited on.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, bool& too_big,
                                         bool follow_links = true);

// True when a directory entry of that name exists, whatever it is (a
// dangling symbolic link included).
bool EntryExists(const std::string& path);
// True for a symbolic link, whatever it names.
bool IsSymbolicLink(const std::string& path);

// Removes `path` (a missing file is no error); any other failure ends the
// program with a run-time error.
void RemoveFileIfThere(const std::string& path);

// The directory part of a path, with its trailing slash ("" for a bare name).
std::string DirectoryOf(const std::string& path);

// Removes, from `dir` ("" for the current directory), the temporary files of
// this program's own pattern (".NAME.PID.N.tmp") whose writing process no
// longer runs. Answers how many went.
int RemoveStaleTemporaryFiles(const std::string& dir);

}  // namespace vorlan::platform
