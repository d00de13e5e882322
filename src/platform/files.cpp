// File look-up, record files, text files and locks on Linux.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/program_end.h"

namespace vorlan::platform {

namespace {

// Folds only the ASCII letters, whatever the locale; bytes above 127 must be equal.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Follows links, so a link whose target is gone counts as absent.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Anything that exists and is not a directory passes, a device or a FIFO included.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The entry of `dir` whose name matches `name` ignoring case, or empty.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  // A directory that cannot be read is treated like one without a match.
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // Entries come in no fixed order, so with two case variants either may be found first.
    // ResolvePath therefore tries the exact spelling before it searches.
    if (SameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// Takes the cause from errno, which must still hold the failing call's value at this point.
[[noreturn]] void Fail(int fallback, const std::string& path) {
  RunTimeError(DosErrorFromErrno(errno, fallback), path);
}

}  // namespace

// Rebuilds the path from left to right, replacing each missing component with an entry that
// differs only in case. The result need not exist: with a directory "Data", "DATA/NEW.DAT" gives
// "Data/NEW.DAT", ready for creating the file.
std::string ResolvePath(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  // A path that exists as written is returned at once, so the exact spelling wins over any case
  // variant.
  if (p.empty() || Exists(p)) return p;

  std::string result;
  std::size_t i = 0;
  if (p[0] == '/') {
    result = "/";
    i = 1;
  }
  // Once a component matches nothing, the rest cannot exist either and is
  // kept as written.
  bool matching = true;
  // The last component ends at p.size(), which moves i one past it and stops the loop. For "a/b" i
  // goes 0, 2, 4.
  while (i <= p.size()) {
    std::size_t slash = p.find('/', i);
    if (slash == std::string::npos) slash = p.size();
    std::string comp = p.substr(i, slash - i);
    i = slash + 1;
    // Doubled and trailing slashes give empty components, which are dropped: "a//b/" is rebuilt as
    // "a/b".
    if (comp.empty()) continue;
    const std::string dir = result.empty() ? "." : result;
    std::string prefix = result;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    // The directory is searched only for a component that is missing as spelled.
    if (matching && comp != "." && comp != ".." && !Exists(prefix + comp)) {
      std::string m = MatchInDirectory(dir, comp);
      if (m.empty()) {
        matching = false;
      } else {
        comp = m;
      }
    }
    result = prefix + comp;
  }
  return result;
}

// Tries the name as given, then, for a bare name only, each directory of PATH in order. Empty
// means not found.
std::string FindFile(std::string_view name) {
  std::string here = ResolvePath(name);
  if (IsRegularFile(here)) return here;
  // A name with either slash already says where the file is, so PATH is not consulted.
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return {};
  }
  const char* env = std::getenv("PATH");
  if (env == nullptr) return {};
  std::string path_list(env);
  std::size_t start = 0;
  while (start <= path_list.size()) {
    std::size_t colon = path_list.find(':', start);
    if (colon == std::string::npos) colon = path_list.size();
    std::string dir = path_list.substr(start, colon - start);
    start = colon + 1;
    // An empty PATH entry stands for the current directory, which was already tried above.
    if (dir.empty()) continue;
    std::string candidate = ResolvePath(dir + "/" + std::string(name));
    if (IsRegularFile(candidate)) return candidate;
  }
  return {};
}

// Always gives a name to open or create: the file found, or else the name resolved from the
// current directory without looking along PATH.
std::string FindOrNameHere(std::string_view name) {
  std::string path = FindFile(name);
  return path.empty() ? ResolvePath(name) : path;
}

bool FileExists(const std::string& path) { return IsRegularFile(path); }

// Removes the path exactly as spelled; matching letter case is left to ResolvePath beforehand.
void EraseFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) Fail(kFileNotFound, path);
}

void RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  // Only a move between file systems goes on to the copy; any other failure ends here.
  if (errno != EXDEV) Fail(kAccessDenied, to);
  // Different file systems: copy, then remove the original.
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail(kFileNotFound, from);
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    Fail(kAccessDenied, to);
  }
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      ::close(in);
      ::close(out);
      Fail(kDiskReadError, from);
    }
    if (n == 0) break;
    if (::write(out, buf, static_cast<std::size_t>(n)) != n) {
      ::close(in);
      ::close(out);
      Fail(kDiskWriteError, to);
    }
  }
  ::close(in);
  // A delayed write error may appear only at close, so it is checked before the original is
  // removed. A failed copy thus leaves the source in place.
  if (::close(out) != 0) Fail(kDiskWriteError, to);
  ::unlink(from.c_str());
}

// ---- RecordFile ----

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

RecordFile::RecordFile(RecordFile&& o) noexcept
    : fd_(o.fd_), record_size_(o.record_size_), position_(o.position_), path_(std::move(o.path_)) {
  // The source gives up the descriptor; otherwise its destructor would close the one now owned
  // here.
  o.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
  if (this != &o) {
    // The old descriptor is closed before it is overwritten, or it would leak. The self-assignment
    // test keeps this from closing the descriptor being moved.
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    record_size_ = o.record_size_;
    position_ = o.position_;
    path_ = std::move(o.path_);
    o.fd_ = -1;
  }
  return *this;
}

// Opens an existing file for reading and writing, or for reading alone when permissions or a
// read-only file system forbid more. In the second case reads work, and the first Write ends the
// program with kAccessDenied.
RecordFile RecordFile::Open(const std::string& path, std::size_t record_size) {
  RecordFile f;
  f.path_ = path;
  f.record_size_ = record_size;
  f.fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (f.fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    f.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (f.fd_ < 0) Fail(kFileNotFound, path);
  return f;
}

// Keeps what an existing file holds and makes a missing one empty.
RecordFile RecordFile::OpenOrCreate(const std::string& path, std::size_t record_size) {
  RecordFile f;
  f.path_ = path;
  f.record_size_ = record_size;
  f.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // With O_CREAT a missing file is no error, so ENOENT points to a missing directory and is
  // reported as a path, not a file.
  if (f.fd_ < 0) RunTimeError(errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno, kAccessDenied), path);
  return f;
}

// Like OpenOrCreate, but whatever the file held is discarded.
RecordFile RecordFile::Create(const std::string& path, std::size_t record_size) {
  RecordFile f;
  f.path_ = path;
  f.record_size_ = record_size;
  f.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (f.fd_ < 0) RunTimeError(errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno, kAccessDenied), path);
  return f;
}

int32_t RecordFile::RecordCount() const {
  struct stat st {};
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (::fstat(fd_, &st) != 0) Fail(kDiskReadError, path_);
  // A partial record at the end is not counted: 128 bytes in records of 50 give 2. The record size
  // must not be zero.
  return static_cast<int32_t>(static_cast<std::size_t>(st.st_size) / record_size_);
}

void RecordFile::Seek(int32_t record) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (record < 0) RunTimeError(131, path_);
  // Records count from 0, and the product is taken in 64 bits, since 32 could overflow in a large
  // file. No check is made against the end: a Write there extends the file, a Read fails.
  position_ = static_cast<int64_t>(record) * static_cast<int64_t>(record_size_);
}

// Fills a buffer that must hold a whole record, then moves on to the next, so calls in a row read
// in sequence.
void RecordFile::Read(uint8_t* record) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  std::size_t got = 0;
  while (got < record_size_) {
    ssize_t n = ::pread(fd_, record + got, record_size_ - got, static_cast<off_t>(position_) +
                                                                  static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    // The end of the file inside a record is an error like any other failed read; callers compare
    // with RecordCount to stop in time.
    if (n <= 0) RunTimeError(kDiskReadError, path_);
    got += static_cast<std::size_t>(n);
  }
  position_ += static_cast<int64_t>(record_size_);
}

// Shares position_ with Read, so rewriting a record just read needs a Seek back to it first.
void RecordFile::Write(const uint8_t* record) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  std::size_t put = 0;
  while (put < record_size_) {
    ssize_t n = ::pwrite(fd_, record + put, record_size_ - put,
                         static_cast<off_t>(position_) + static_cast<off_t>(put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The descriptor is known to be set, so EBADF comes from a file that Open could get only for
      // reading.
      if (n < 0 && errno == EBADF) RunTimeError(kAccessDenied, path_);
      RunTimeError(kDiskWriteError, path_);
    }
    put += static_cast<std::size_t>(n);
  }
  position_ += static_cast<int64_t>(record_size_);
}

// Cuts at the current position, so Seek(n) and then Truncate keeps records 0 to n - 1. A position
// past the end lengthens the file instead.
void RecordFile::Truncate() {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (::ftruncate(fd_, static_cast<off_t>(position_)) != 0) Fail(kDiskWriteError, path_);
}

// May be repeated, as fd_ is then -1; later reads and writes end with kFileNotOpen. Locks taken
// through the handle go when the last descriptor of that open file closes.
void RecordFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

// ---- TextReader ----

TextReader::~TextReader() { Close(); }

// A reader can be reused: the previous file is closed and its text dropped. No text is read yet;
// the first call that needs it does so through Load.
void TextReader::Open(const std::string& path) {
  Close();
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) Fail(kFileNotFound, path);
  loaded_ = false;
  text_.clear();
  pos_ = 0;
}

// Counts the bytes on disk, including a Ctrl-Z and what follows it, so it can exceed what the
// reader hands out.
int32_t TextReader::Size() const {
  struct stat st {};
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  if (::fstat(fd_, &st) != 0) Fail(kDiskReadError, path_);
  return static_cast<int32_t>(st.st_size);
}

// Reads the whole file once, so later changes to it are not seen. The loaded_ test comes before
// the one for fd_, and text already loaded therefore stays readable after Close.
void TextReader::Load() {
  if (loaded_) return;
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  loaded_ = true;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(kDiskReadError, path_);
    if (n == 0) break;
    text_.append(buf, static_cast<std::size_t>(n));
  }
  std::size_t eof = text_.find('\x1a');
  // Ctrl-Z marks the end of a DOS text, so it and everything behind it are cut off.
  if (eof != std::string::npos) text_.resize(eof);
}

bool TextReader::Eof() {
  Load();
  return pos_ >= text_.size();
}

int TextReader::Peek() {
  Load();
  // The cast keeps bytes from 128 to 255 positive, so that -1 can mean only the end.
  return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
}

int TextReader::Get() {
  int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

// Consumes nothing, and the end of the text counts as a line end too.
bool TextReader::AtLineEnd() {
  int c = Peek();
  return c < 0 || c == '\r' || c == '\n';
}

void TextReader::SkipLine() { ReadLine(); }

// Takes CR LF, a lone LF or a lone CR as one line end and leaves it out of the result. An empty
// line and the end of the text both give an empty string; Eof tells them apart.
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

// ---- TextWriter ----

TextWriter::~TextWriter() {
  if (fd_ >= 0) ::close(fd_);
}

// On failure errno is left from the open, and Create reads it to choose the error number.
bool TextWriter::TryCreate(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

void TextWriter::Create(const std::string& path) {
  if (!TryCreate(path)) {
    RunTimeError(errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno, kAccessDenied), path);
  }
}

void TextWriter::Append(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  path_ = path;
  // Without O_CREAT a missing file is an error. O_APPEND places each write at the end as it is
  // then, even if another process has added to the file meanwhile.
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) Fail(kFileNotFound, path);
}

void TextWriter::Write(std::string_view text) {
  if (fd_ < 0) RunTimeError(kFileNotOpen, path_);
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RunTimeError(kDiskWriteError, path_);
    // A short write moves on by what was taken, and the loop sends the rest.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void TextWriter::WriteLine(std::string_view text) {
  std::string line(text);
  // The line end joins the text before the write, so both normally go out in one system call and
  // another appender cannot come between them.
  line += "\r\n";
  Write(line);
}

void TextWriter::Close() {
  if (fd_ >= 0) {
    int r = ::close(fd_);
    // Cleared before the error is raised, so the destructor does not close the same number again.
    // The destructor ignores a failing close; only this method reports it.
    fd_ = -1;
    if (r != 0) RunTimeError(kDiskWriteError, path_);
  }
}

// ---- Locks ----

namespace {

// Makes one attempt without waiting. The lock belongs to the open file, not the process, so two
// opens in one process exclude each other. A length of 0 reaches to the end of the file, however
// far it grows.
int Lock(int handle, short type, int32_t start, int32_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;  // required for open-file-description locks
  if (::fcntl(handle, F_OFD_SETLK, &fl) == 0) return 0;
  if (errno == EBADF && type == F_WRLCK) {
    // A file open only for reading (a drop file, a read-only dictionary)
    // can hold only a shared lock; it still keeps out every writer.
    fl.l_type = F_RDLCK;
    if (::fcntl(handle, F_OFD_SETLK, &fl) == 0) return 0;
  }
  // Failures that may pass are reported as a lock violation, which a caller can try again; the
  // rest mean that locking does not work here.
  switch (errno) {
    case EACCES:
    case EAGAIN:
    case EINTR:
    case ENOLCK:     // a network file system's lock manager is busy
    case ETIMEDOUT:  // or did not answer in time
      return kLockViolation;
    default:
      return kLockingUnavailable;
  }
}

}  // namespace

int LockRegion(int handle, int32_t start, int32_t length) {
  return Lock(handle, F_WRLCK, start, length);
}

// Bytes that hold no lock are released without error, so an extra unlock does no harm.
int UnlockRegion(int handle, int32_t start, int32_t length) {
  return Lock(handle, F_UNLCK, start, length);
}

}  // namespace vorlan::platform
