// Text files read with any line end and written with CR LF.
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "platform/durable_steps.h"
#include "platform/io_errors.h"

namespace vorlan::platform {

TextReader::~TextReader() {
  Close();
}

namespace {

// Callers pass a mode from stat or fstat, which follow links, so a symbolic link is described by
// what it leads to.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// Shared by TextFileTrouble and Open so that both refuse the same files. The bound is inclusive:
// 16777216 bytes pass, 16777217 do not.
std::string TroubleOf(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return path + " is not a regular file (" + KindOf(st.st_mode) + ")";
  if (static_cast<std::size_t>(st.st_size) > kTextMostBytes) {
    return path + " is larger than " + std::to_string(kTextMostBytes) + " bytes";
  }
  return {};
}

}  // namespace

std::string TextFileTrouble(const std::string& path) {
  struct stat st {};
  // A path that cannot be examined gives no trouble text; opening it is what reports the failure.
  if (::stat(path.c_str(), &st) != 0) return {};
  return TroubleOf(path, st);
}

void TextReader::Open(const std::string& path) {
  Close();
  path_ = path;
  // O_NONBLOCK lets the open of a FIFO return at once, so that the check below can refuse it.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) FailFromErrno(kFileNotFound, path);
  struct stat st {};
  // The open descriptor is examined rather than the name, so the file checked is the one read even
  // if the name is replaced meanwhile.
  if (::fstat(fd_, &st) != 0) FailFromErrno(kDiskReadError, path);
  if (const std::string trouble = TroubleOf(path, st); !trouble.empty()) {
    Close();
    RunTimeError(kAccessDenied, trouble);
  }
  loaded_ = false;
  text_.clear();
  pos_ = 0;
}

// Asks the open file each time, so it counts the bytes on disk, including a 1Ah and what follows
// it, which the loaded text leaves out.
int32_t TextReader::Size() const {
  struct stat st {};
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (::fstat(fd_, &st) != 0) FailFromErrno(kDiskReadError, path_);
  return static_cast<int32_t>(st.st_size);
}

// Every reading method comes through here first. Once loaded, the text can still be read after
// Close; a reader closed before its first read ends with kFileNotOpen.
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
    // A file that grew past the bound since it was opened is read that far.
    if (text_.size() >= kTextMostBytes) {
      text_.resize(kTextMostBytes);
      break;
    }
  }
  // Cutting the text once here spares the other methods a check for the mark: "ab", 1Ah, "cd"
  // becomes "ab".
  std::size_t eof = text_.find('\x1a');
  if (eof != std::string::npos) text_.resize(eof);
}

bool TextReader::Eof() {
  Load();
  return pos_ >= text_.size();
}

int TextReader::Peek() {
  Load();
  // The cast keeps byte FFh at 255, distinct from the -1 that marks the end.
  return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
}

// At the end the position stays put, so further calls keep answering -1. CR and LF come out as two
// separate characters.
int TextReader::Get() {
  int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

bool TextReader::AtLineEnd() {
  int c = Peek();
  return c < 0 || c == '\r' || c == '\n';
}

void TextReader::SkipLine() {
  ReadLine();
}

// With "ab\r\n\r\ncd" the calls give "ab", "" and "cd", leaving pos_ at 4, 6 and 8. At the end it
// answers an empty string too, so only Eof tells that from an empty line.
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
  // Compared with the count at the start of the text, not with zero, so a writer used in a
  // destructor during unwinding still finishes its file.
  if (std::uncaught_exceptions() > exceptions_) {
    Discard();
  } else {
    FinishQuietly();
  }
}

void TextWriter::FinishQuietly() {
  // A temporary name without an open descriptor is left by a failed rename, which is tried once
  // more here.
  if ((fd_ >= 0 || !temp_.empty()) && !Finish()) Discard();
}

bool TextWriter::TryCreate(const std::string& path) {
  // Must come before the fields are set, since the earlier text still needs its own target_ and
  // error_.
  FinishQuietly();
  path_ = path;
  error_ = 0;
  exceptions_ = std::uncaught_exceptions();
  target_ = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  // What would have kept the file from being opened for writing still does:
  // renaming over a read-only file or a directory is no way to write it.
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (exists && ::access(target_.c_str(), W_OK) != 0) return false;

  const std::size_t slash = target_.rfind('/');
  // The temporary file goes in the target's own directory, because rename cannot cross file
  // systems.
  const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  static unsigned serial = 0;
  for (int tries = 0; tries < 100; ++tries) {
    std::string temp = dir + "." + base + "." + std::to_string(::getpid()) + "." +
                       std::to_string(++serial) + ".tmp";
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
      temp_ = std::move(temp);
      // The new file keeps the old one's permissions.
      if (exists) ::fchmod(fd_, st.st_mode & 07777);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void TextWriter::Create(const std::string& path) {
  if (!TryCreate(path)) FailToCreate(path);
}

void TextWriter::Append(const std::string& path) {
  FinishQuietly();
  path_ = path;
  target_ = path;
  error_ = 0;
  exceptions_ = std::uncaught_exceptions();
  // Without O_CREAT a missing file is a failure. temp_ is empty here, so Finish only closes, and
  // Discard cannot take back what was appended.
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) FailFromErrno(kFileNotFound, path);
}

void TextWriter::Write(std::string_view text) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  // After a failure later text is dropped, so that no gap appears in the middle of the file.
  if (error_ != 0) return;
  if (!WriteAll(fd_, text)) error_ = errno;
}

void TextWriter::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

// Closes first, then renames. When only the rename fails, temp_ is kept and fd_ is already -1, so
// another call goes straight to the rename.
bool TextWriter::Finish() {
  if (error_ != 0 && fd_ < 0 && temp_.empty()) {  // the text is gone already
    errno = error_;
    return false;
  }
  if (fd_ >= 0) {
    const int closed = ::close(fd_);
    fd_ = -1;
    // The first failure is kept; an error from close counts only when the writes succeeded.
    if (error_ == 0 && closed != 0) error_ = errno;
    if (error_ != 0) {
      Discard();
      // Set after Discard, whose close and unlink may change errno.
      errno = error_;
      return false;
    }
  }
  if (temp_.empty()) return error_ == 0;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  return true;
}

void TextWriter::Close() {
  if (fd_ < 0 && temp_.empty()) return;
  if (Finish()) return;
  const int err = errno;
  const bool write_failed = error_ != 0;
  Discard();
  // A failed write or close is reported as kDiskWriteError; a failed rename is translated from its
  // errno, saved before Discard.
  RunTimeError(write_failed ? kDiskWriteError : DosErrorFromErrno(err, kDiskWriteError), path_);
}

// error_ is left set, so a later Finish still reports why the text is gone.
void TextWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace vorlan::platform
