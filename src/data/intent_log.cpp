// Writing, carrying out and completing intent records.
#include "data/intent_log.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/file_bytes.h"
#include "platform/program_end.h"

namespace vorlan::data {

namespace {

constexpr std::string_view kMagic = "VORLINT1";
constexpr std::size_t kEntryHeadBytes = 14;
constexpr std::size_t kTrailerBytes = 8;
// Collected bytes are written a piece of this size at a time.
constexpr std::size_t kPieceBytes = std::size_t{256} * 1024;

enum Target : uint8_t { kGameTarget = 1, kUserTarget = 2, kTextTarget = 3 };
enum Kind : uint8_t { kWrite = 1, kCut = 2, kReplaceText = 3 };

void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLe(const char* in, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    v |= static_cast<uint64_t>(static_cast<uint8_t>(in[i])) << (8 * i);
  }
  return v;
}

}  // namespace

// The hash that ends a record, of every byte before it however the bytes are
// cut into pieces: eight bytes at a time as a little-endian word (FNV-1a's
// offset basis and prime, 64 bits, with a shift mixing the high bits down),
// the last few one at a time, folded to 32 bits. A byte at a time would cost
// as much as writing the record.
class StreamHash {
 public:
  void Add(const char* p, std::size_t n) {
    if (held_ > 0) {
      while (n > 0 && held_ < 8) {
        tail_[held_++] = *p++;
        --n;
      }
      if (held_ < 8) return;
      Mix(tail_);
      held_ = 0;
    }
    for (; n >= 8; p += 8, n -= 8) Mix(p);
    while (n-- > 0) tail_[held_++] = *p++;
  }
  void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
  uint32_t Value() const {
    uint64_t h = h_;
    for (std::size_t i = 0; i < held_; ++i) h = (h ^ static_cast<uint8_t>(tail_[i])) * kPrime;
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

 private:
  static constexpr uint64_t kPrime = 1099511628211ull;
  void Mix(const char* p) {
    uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    h_ = (h_ ^ w) * kPrime;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 14695981039346656037ull;
  char tail_[8] = {};
  std::size_t held_ = 0;
};

namespace {

// Reads an intent record from its start: from the file a piece at a time,
// or from memory when the door still holds the whole of a small one.
class RecordReader {
 public:
  RecordReader(int handle, const std::string& path, int64_t size)
      : handle_(handle), path_(path), size_(size) {}
  RecordReader(std::string_view whole, const std::string& path)
      : path_(path), size_(static_cast<int64_t>(whole.size())), whole_(whole), in_memory_(true) {}

  int64_t Size() const { return size_; }
  int64_t Position() const { return position_; }
  // The next n bytes, in memory as they lie or else read into `scratch`;
  // false when the record has fewer left.
  bool View(std::size_t n, std::string& scratch, std::string_view& bytes) {
    if (in_memory_) {
      if (static_cast<int64_t>(n) > size_ - position_) return false;
      bytes = whole_.substr(static_cast<std::size_t>(position_), n);
      position_ += static_cast<int64_t>(n);
      return true;
    }
    if (!Take(n, scratch)) return false;
    bytes = scratch;
    return true;
  }
  // The next n bytes, or false when the record has fewer left.
  bool Take(std::size_t n, std::string& bytes) {
    if (static_cast<int64_t>(n) > size_ - position_) return false;
    if (in_memory_) {
      bytes.assign(whole_.substr(static_cast<std::size_t>(position_), n));
      position_ += static_cast<int64_t>(n);
      return true;
    }
    bytes.resize(n);
    std::size_t got = 0;
    while (got < n) {
      if (at_ == piece_.size()) {
        piece_.resize(kPieceBytes);
        const std::size_t read =
            platform::ReadBytesAt(handle_, position_ + static_cast<int64_t>(got),
                                  reinterpret_cast<uint8_t*>(piece_.data()), piece_.size(), path_);
        if (read == 0) return false;
        piece_.resize(read);
        at_ = 0;
      }
      const std::size_t take = std::min(n - got, piece_.size() - at_);
      bytes.replace(got, take, piece_, at_, take);
      at_ += take;
      got += take;
    }
    position_ += static_cast<int64_t>(n);
    return true;
  }

 private:
  int handle_ = -1;
  const std::string& path_;
  int64_t size_;
  int64_t position_ = 0;
  std::string piece_;
  std::size_t at_ = 0;
  std::string_view whole_;
  bool in_memory_ = false;
};

struct Entry {
  uint8_t target = 0;
  uint8_t kind = 0;
  int64_t offset = 0;
  std::string_view bytes;  // valid until the next entry is read
};

// Walks the entries of the record, calling visit(entry) for each; false
// when the record is not whole (its size, count or hash do not agree), in
// which case a visit may already have been made: a caller that applies
// entries checks the record with a first walk that visits nothing.
template <typename Visit>
bool WalkRecord(RecordReader& in, Visit visit, bool check = true) {
  const int64_t size = in.Size();
  if (size < static_cast<int64_t>(kMagic.size() + kTrailerBytes)) return false;
  const int64_t body = size - static_cast<int64_t>(kTrailerBytes);
  std::string bytes;
  if (!in.Take(kMagic.size(), bytes) || bytes != kMagic) return false;
  StreamHash hash;
  if (check) hash.Add(bytes);
  uint64_t entries = 0;
  Entry e;
  std::string scratch;
  while (in.Position() < body) {
    if (body - in.Position() < static_cast<int64_t>(kEntryHeadBytes)) return false;
    in.Take(kEntryHeadBytes, bytes);
    if (check) hash.Add(bytes);
    e.target = static_cast<uint8_t>(bytes[0]);
    e.kind = static_cast<uint8_t>(bytes[1]);
    e.offset = static_cast<int64_t>(GetLe(bytes.data() + 2, 8));
    const uint64_t n = GetLe(bytes.data() + 10, 4);
    if (e.offset < 0 || static_cast<int64_t>(n) > body - in.Position()) return false;
    if (!in.View(static_cast<std::size_t>(n), scratch, e.bytes)) return false;
    if (check) hash.Add(e.bytes);
    ++entries;
    visit(e);
  }
  if (!in.Take(kTrailerBytes, bytes)) return false;
  if (!check) return true;
  hash.Add(bytes.data(), 4);
  return GetLe(bytes.data(), 4) == entries && GetLe(bytes.data() + 4, 4) == hash.Value();
}

// Makes the change of one entry.
void ApplyEntry(const Entry& e, platform::RecordFile& games, platform::RecordFile* users,
                bool& game_changed, bool& user_changed,
                std::vector<IntentLog::TextFailure>& failed) {
  if (e.target == kTextTarget) {
    if (e.kind != kReplaceText) return;
    const auto path_length = static_cast<std::size_t>(e.offset);
    if (path_length > e.bytes.size()) return;
    const std::string path(e.bytes.substr(0, path_length));
    // The bulletins follow the data files: a text that cannot be written
    // leaves the old one, and the data files are right whatever happens here.
    if (!platform::WriteFileWhole(path, e.bytes.substr(path_length))) {
      failed.push_back({path, errno});
    }
    return;
  }
  if (e.target == kUserTarget && users == nullptr) return;
  platform::RecordFile& file = e.target == kGameTarget ? games : *users;
  (e.target == kGameTarget ? game_changed : user_changed) = true;
  if (e.kind == kWrite) {
    platform::WriteBytesAt(file.Handle(), e.offset,
                           reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size(),
                           file.Path());
  } else if (e.kind == kCut) {
    CutThrough(nullptr, file, e.offset);
  }
}

// Carries out the record read by `in`, whole by then, and removes it from `path`.
std::vector<IntentLog::TextFailure> Apply(RecordReader& in, const std::string& path,
                                          platform::RecordFile& games,
                                          platform::RecordFile* users) {
  std::vector<IntentLog::TextFailure> failed;
  bool game_changed = false;
  bool user_changed = false;
  // Text files come after the data files: entries of text are kept aside
  // (they are few and small beside the data) until then.
  std::vector<std::pair<Entry, std::string>> texts;
  // The record was checked whole (or written whole by this door) already.
  WalkRecord(
      in,
      [&](const Entry& e) {
        if (e.target == kTextTarget) {
          texts.emplace_back(e, std::string(e.bytes));
        } else {
          ApplyEntry(e, games, users, game_changed, user_changed, failed);
        }
      },
      false);
  for (auto& [e, bytes] : texts) {
    e.bytes = bytes;
    ApplyEntry(e, games, users, game_changed, user_changed, failed);
  }
  platform::RemoveFileIfThere(path);
  return failed;
}

}  // namespace

IntentLog::IntentLog(platform::RecordFile& games, platform::RecordFile& users)
    : games_(games),
      users_(&users),
      path_(IntentPathFor(games.Path())),
      hash_(std::make_unique<StreamHash>()) {}

IntentLog::IntentLog(platform::RecordFile& games)
    : games_(games),
      users_(nullptr),
      path_(IntentPathFor(games.Path())),
      hash_(std::make_unique<StreamHash>()) {}

IntentLog::~IntentLog() = default;

void IntentLog::Put(std::string_view bytes) {
  hash_->Add(bytes);
  if (pending_.capacity() < kPieceBytes) pending_.reserve(kPieceBytes + kPieceBytes / 4);
  pending_ += bytes;
  if (pending_.size() >= kPieceBytes) Flush();
}

void IntentLog::Flush(bool keep) {
  if (!out_.IsOpen()) {
    if (!out_.Open(path_)) {
      platform::RunTimeError(platform::DosErrorFromErrno(errno, platform::kDiskWriteError), path_);
    }
  }
  if (!out_.Write(pending_)) {
    const int err = errno;
    out_.Discard();
    platform::RunTimeError(platform::DosErrorFromErrno(err, platform::kDiskWriteError), path_);
  }
  if (keep) {
    whole_ = std::move(pending_);
  }
  pending_.clear();
}

void IntentLog::Add(uint8_t target, uint8_t kind, int64_t offset, std::string_view bytes) {
  if (entries_ == 0) Put(kMagic);
  std::string head;
  head += static_cast<char>(target);
  head += static_cast<char>(kind);
  PutLe(head, static_cast<uint64_t>(offset), 8);
  PutLe(head, bytes.size(), 4);
  Put(head);
  Put(bytes);
  ++entries_;
}

void IntentLog::WriteAt(platform::RecordFile& file, int64_t offset, const uint8_t* bytes,
                        std::size_t n) {
  Add(&file == &games_ ? kGameTarget : kUserTarget, kWrite, offset,
      std::string_view(reinterpret_cast<const char*>(bytes), n));
}

void IntentLog::CutAt(platform::RecordFile& file, int64_t length) {
  Add(&file == &games_ ? kGameTarget : kUserTarget, kCut, length, {});
}

void IntentLog::ReplaceText(const std::string& path, std::string_view text) {
  // Made absolute, so that a door of another current directory finds it,
  // and a symbolic link of the sysop's is followed: the file it names is
  // replaced, the link stays.
  std::error_code ec;
  std::string where =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec).string();
  if (ec) where = path;
  Add(kTextTarget, kReplaceText, static_cast<int64_t>(where.size()), where + std::string(text));
}

void IntentLog::Prepare() {
  if (entries_ == 0 || prepared_) return;
  std::string count;
  PutLe(count, entries_, 4);
  Put(count);
  std::string hash;
  PutLe(hash, hash_->Value(), 4);
  pending_ += hash;
  // A record that never grew past one piece is carried out from memory.
  const bool small = !out_.IsOpen();
  Flush(small);
  if (!out_.Finish()) {
    platform::RunTimeError(platform::DosErrorFromErrno(errno, platform::kDiskWriteError), path_);
  }
  prepared_ = true;
}

std::vector<IntentLog::TextFailure> IntentLog::Commit() {
  if (entries_ == 0) return {};
  Prepare();
  if (!whole_.empty()) {
    RecordReader in(whole_, path_);
    return Apply(in, path_, games_, users_);
  }
  const int handle = platform::OpenRegularForReading(path_);
  if (handle < 0) platform::RunTimeError(platform::kFileNotFound, path_);
  RecordReader in(handle, path_, static_cast<int64_t>(std::filesystem::file_size(path_)));
  std::vector<TextFailure> failed = Apply(in, path_, games_, users_);
  platform::CloseHandle(handle);
  return failed;
}

std::string IntentPathFor(const std::string& game_file_path) {
  return platform::DirectoryOf(game_file_path) + kIntentFileName;
}

bool CompleteIntent(const std::string& path, platform::RecordFile& games,
                    platform::RecordFile* users) {
  const int handle = platform::OpenRegularForReading(path);
  // Not there, or not a record this door wrote (a directory, a device): left
  // alone, and nothing is applied from it.
  if (handle < 0) return false;
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  RecordReader check(handle, path, size);
  if (WalkRecord(check, [](const Entry&) {})) {
    RecordReader in(handle, path, size);
    Apply(in, path, games, users);
  } else {
    platform::RemoveFileIfThere(path);
  }
  platform::CloseHandle(handle);
  return true;
}

}  // namespace vorlan::data
