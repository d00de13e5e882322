// Text files: read with any line end, written with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::platform {

// No picture, help file, bulletin, drop file or configuration comes near
// this; a bigger file is refused rather than read into memory.
inline constexpr std::size_t kTextMostBytes = std::size_t{16} * 1024 * 1024;

// Why `path` cannot be read as one of the door's text files, or empty when
// it can (or is not there at all): only a regular file of at most
// kTextMostBytes is read, so that a FIFO, a device such as /dev/zero, a
// socket or a directory of that name never blocks or floods the call. The
// text names the file ("TOPTEN.BUL is not a regular file (a FIFO)").
std::string TextFileTrouble(const std::string& path);

// A text file read line by line or character by character. Lines end at
// CR LF, a lone LF or a lone CR; the byte 1Ah ends the text. The content is
// read at the first read, so a lock taken right after opening covers it.
class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens a file for reading, without waiting on a FIFO; a failure, or a
  // file that TextFileTrouble refuses, ends the program with a run-time
  // error. At most kTextMostBytes are read.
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
//
// A file created with TryCreate or Create replaces the old one whole or not
// at all: the text goes to a temporary file beside it, which Finish (or
// Close) renames over the old name. Whoever reads the file meanwhile (another
// node, the board showing a bulletin) sees the old text or the new, never
// half of either, and a kill or a full disk leaves the old file as it was.
// A writer destroyed unfinished while an exception passes (the call ending in
// the middle of the work) throws its text away; destroyed otherwise, it
// finishes the file as Close would, without a word on failure.
class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Starts a new text for `path` (finishing any text still open); returns
  // false with errno set when it cannot be written there (no directory, no
  // right to write the file or in its directory, a directory of that name),
  // with no run-time error, for callers that retry. A symbolic link is
  // followed: the file it names is replaced.
  bool TryCreate(const std::string& path);
  // The same; a failure ends the program with a run-time error.
  void Create(const std::string& path);
  // Opens an existing file for appending in place.
  void Append(const std::string& path);
  // A failed write is remembered and reported by Finish or Close; the text
  // after it is not written.
  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  // Completes the file: a created one is put in place of the old one. Answers
  // false with errno set when the text could not be written or put in place;
  // the old file then stays as it was. After a failed renaming Finish may be
  // called again; after any other failure the text is gone.
  bool Finish();
  // Finish, a failure ending the program with a run-time error.
  void Close();
  // Throws the text away and leaves the old file as it was.
  void Discard();
  bool IsOpen() const { return fd_ >= 0; }
  // Where the text goes in the end.
  const std::string& Path() const { return path_; }

 private:
  // Finishes a text still open (as starting another one does), throwing it
  // away when it cannot be finished.
  void FinishQuietly();

  int fd_ = -1;
  int error_ = 0;       // errno of the first failed write
  int exceptions_ = 0;  // exceptions in flight when the text was started
  std::string path_;    // the file as named
  std::string target_;  // the file replaced (a link followed)
  std::string temp_;    // the text until it is finished; empty when appending
};

}  // namespace vorlan::platform
