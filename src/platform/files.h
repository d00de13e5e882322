// Files as the door sees them: names found without regard to letter case,
// record files of fixed-size records, text files, and byte-range locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::platform {

// Turns a configured path into one that exists here: a backslash separates
// directories like a slash, and every component is matched without regard to
// ASCII letter case (an exact match wins). Components that match nothing are
// kept as written, so the result also names a file still to be created.
std::string ResolvePath(std::string_view path);

// Looks for a file in the current directory and then in each directory of
// PATH; returns its path, or an empty text when it is nowhere.
std::string FindFile(std::string_view name);

// Where a data file is: the file FindFile finds, else the name as a new
// file would take it in the current directory.
std::string FindOrNameHere(std::string_view name);

bool FileExists(const std::string& path);
// Deletes a file; a failure ends the program with a run-time error.
void EraseFile(const std::string& path);
// Renames a file, copying it when the two names lie on different file systems.
void RenameFile(const std::string& from, const std::string& to);

// A file of fixed-size records, opened for reading and writing.
class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens an existing file; a failure ends the program with a run-time error.
  static RecordFile Open(const std::string& path, std::size_t record_size);
  // Creates the file anew, empty (an existing file is emptied).
  static RecordFile Create(const std::string& path, std::size_t record_size);
  // Opens the file, creating it empty when there is none. Unlike Create it
  // never empties a file that another node has just created and written.
  static RecordFile OpenOrCreate(const std::string& path, std::size_t record_size);

  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  const std::string& Path() const { return path_; }
  std::size_t RecordSize() const { return record_size_; }

  // Whole records in the file; a trailing partial record is not counted.
  int32_t RecordCount() const;
  // Moves to a 0-based record position.
  void Seek(int32_t record);
  // Reads one record at the current position and moves past it.
  void Read(uint8_t* record);
  // Writes one record at the current position and moves past it.
  void Write(const uint8_t* record);
  // Cuts the file at the current position.
  void Truncate();
  void Close();

 private:
  int fd_ = -1;
  std::size_t record_size_ = 0;
  int64_t position_ = 0;
  std::string path_;
};

// A text file read line by line or character by character. Lines end at
// CR LF, a lone LF or a lone CR; the byte 1Ah ends the text. The content is
// read at the first read, so a lock taken right after opening covers it.
class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens a file for reading; a failure ends the program with a run-time error.
  void Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  // The file's size in bytes.
  int32_t Size() const;
  bool Eof();
  // Reads up to the next line end and moves past it.
  std::string ReadLine();
  // The next character, or -1 at the end.
  int Peek();
  int Get();
  // True when the next character ends a line (or the text has ended).
  bool AtLineEnd();
  // Moves past the rest of the current line and its line end.
  void SkipLine();
  void Close();

 private:
  void Load();
  int fd_ = -1;
  bool loaded_ = false;
  std::string path_;
  std::string text_;
  std::size_t pos_ = 0;
};

// A text file written with CR LF line ends.
class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates the file anew; returns false when it cannot be created (no run-time
  // error, for callers that retry).
  bool TryCreate(const std::string& path);
  // Creates the file anew; a failure ends the program with a run-time error.
  void Create(const std::string& path);
  // Opens an existing file for appending.
  void Append(const std::string& path);
  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Byte-range locks on an open file (open-file-description locks, so they
// belong to the open file and survive the closing of other descriptors).
// Answers 0 when granted, 33 when another holder refuses it (also for the
// transient answers of network file systems), 1 when the file system has no
// locking.
int LockRegion(int handle, int32_t start, int32_t length);
int UnlockRegion(int handle, int32_t start, int32_t length);

inline constexpr int kLockViolation = 33;
inline constexpr int kLockingUnavailable = 1;

}  // namespace vorlan::platform
