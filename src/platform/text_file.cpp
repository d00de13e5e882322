// Text files read with any line end and written with CR LF.
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/io_errors.h"

namespace vorlan::platform {

TextReader::~TextReader() { Close(); }

void TextReader::Open(const std::string& path) {
  Close();
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) FailFromErrno(kFileNotFound, path);
  loaded_ = false;
  text_.clear();
  pos_ = 0;
}

int32_t TextReader::Size() const {
  struct stat st {};
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (::fstat(fd_, &st) != 0) FailFromErrno(kDiskReadError, path_);
  return static_cast<int32_t>(st.st_size);
}

void TextReader::Load() {
  if (loaded_) return;
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  loaded_ = true;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailFromErrno(kDiskReadError, path_);
    if (n == 0) break;
    text_.append(buf, static_cast<std::size_t>(n));
  }
  std::size_t eof = text_.find('\x1a');
  if (eof != std::string::npos) text_.resize(eof);
}

bool TextReader::Eof() {
  Load();
  return pos_ >= text_.size();
}

int TextReader::Peek() {
  Load();
  return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
}

int TextReader::Get() {
  int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

bool TextReader::AtLineEnd() {
  int c = Peek();
  return c < 0 || c == '\r' || c == '\n';
}

void TextReader::SkipLine() { ReadLine(); }

std::string TextReader::ReadLine() {
  Load();
  std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
  std::string line = text_.substr(start, pos_ - start);
  if (pos_ < text_.size() && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (pos_ < text_.size() && text_[pos_] == '\n') {
    ++pos_;
  }
  return line;
}

void TextReader::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

TextWriter::~TextWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextWriter::TryCreate(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

void TextWriter::Create(const std::string& path) {
  if (!TryCreate(path)) FailToCreate(path);
}

void TextWriter::Append(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) FailFromErrno(kFileNotFound, path);
}

void TextWriter::Write(std::string_view text) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RunTimeError(kDiskWriteError, path_);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void TextWriter::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

void TextWriter::Close() {
  if (fd_ >= 0) {
    int r = ::close(fd_);
    fd_ = -1;
    if (r != 0) RunTimeError(kDiskWriteError, path_);
  }
}

}  // namespace vorlan::platform
