// Text files: read with any line end, written with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::platform {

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

}  // namespace vorlan::platform
