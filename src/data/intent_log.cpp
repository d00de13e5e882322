// Writing, carrying out and completing intent records.
#include "data/intent_log.h"

#include <filesystem>

#include "data/record_codec.h"
#include "platform/file_bytes.h"
#include "platform/program_end.h"
#include "platform/synced_file.h"

namespace vorlan {

namespace {

constexpr std::string_view kMagic = "VORLINT1";
constexpr std::size_t kHeadBytes = 12;
constexpr std::size_t kEntryHeadBytes = 14;
constexpr std::size_t kHashBytes = 4;

enum Target : uint8_t { kGameTarget = 1, kUserTarget = 2, kTextTarget = 3 };
enum Kind : uint8_t { kWrite = 1, kCut = 2, kReplaceText = 3 };

uint32_t Fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (const char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLe(std::string_view in, std::size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    v |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + static_cast<std::size_t>(i)]))
         << (8 * i);
  }
  return v;
}

struct Entry {
  uint8_t target;
  uint8_t kind;
  int64_t offset;
  std::string_view bytes;
};

// The entries of a whole record; false when it is not one.
bool Parse(std::string_view record, std::vector<Entry>& entries) {
  if (record.size() < kHeadBytes + kHashBytes || record.substr(0, kMagic.size()) != kMagic) {
    return false;
  }
  const std::size_t body = record.size() - kHashBytes;
  if (GetLe(record, body, 4) != Fnv1a(record.substr(0, body))) return false;
  const uint64_t count = GetLe(record, kMagic.size(), 4);
  std::size_t at = kHeadBytes;
  for (uint64_t i = 0; i < count; ++i) {
    if (body - at < kEntryHeadBytes) return false;
    Entry e{static_cast<uint8_t>(record[at]),
            static_cast<uint8_t>(record[at + 1]),
            static_cast<int64_t>(GetLe(record, at + 2, 8)),
            {}};
    const uint64_t n = GetLe(record, at + 10, 4);
    at += kEntryHeadBytes;
    if (body - at < n || e.offset < 0) return false;
    e.bytes = record.substr(at, n);
    at += n;
    entries.push_back(e);
  }
  return at == body;
}

// Makes the change the entries describe; answers the text files that could
// not be written.
std::vector<IntentLog::TextFailure> Apply(const std::vector<Entry>& entries,
                                          platform::RecordFile& games,
                                          platform::RecordFile* users) {
  std::vector<IntentLog::TextFailure> failed;
  bool game_changed = false;
  bool user_changed = false;
  for (const Entry& e : entries) {
    if (e.target == kTextTarget || (e.target == kUserTarget && users == nullptr)) continue;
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
  if (game_changed) platform::SyncFile(games.Handle(), games.Path());
  if (user_changed) platform::SyncFile(users->Handle(), users->Path());
  // The bulletins follow the data files: a text that cannot be written
  // leaves the old one, and the data files are right whatever happens here.
  for (const Entry& e : entries) {
    if (e.target != kTextTarget || e.kind != kReplaceText) continue;
    const auto path_length = static_cast<std::size_t>(e.offset);
    if (path_length > e.bytes.size()) continue;
    const std::string path(e.bytes.substr(0, path_length));
    if (!platform::WriteFileSynced(path, e.bytes.substr(path_length))) {
      failed.push_back({path, errno});
    }
  }
  return failed;
}

}  // namespace

IntentLog::IntentLog(platform::RecordFile& games, platform::RecordFile& users)
    : games_(games), users_(&users) {
  record_ = std::string(kMagic);
  PutLe(record_, 0, 4);
}

IntentLog::IntentLog(platform::RecordFile& games) : games_(games), users_(nullptr) {
  record_ = std::string(kMagic);
  PutLe(record_, 0, 4);
}

void IntentLog::Add(uint8_t target, uint8_t kind, int64_t offset, std::string_view bytes) {
  record_ += static_cast<char>(target);
  record_ += static_cast<char>(kind);
  PutLe(record_, static_cast<uint64_t>(offset), 8);
  PutLe(record_, bytes.size(), 4);
  record_ += bytes;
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

std::vector<IntentLog::TextFailure> IntentLog::Commit() {
  if (entries_ == 0) return {};
  const std::string record = Record();
  const std::string path = IntentPathFor(games_.Path());
  if (!platform::WriteFileSynced(path, record)) {
    platform::RunTimeError(platform::DosErrorFromErrno(errno, platform::kDiskWriteError), path);
  }
  std::vector<Entry> entries;
  Parse(record, entries);
  std::vector<TextFailure> failed = Apply(entries, games_, users_);
  platform::RemoveFileSynced(path);
  return failed;
}

std::string IntentLog::Record() const {
  std::string record = record_;
  for (int i = 0; i < 4; ++i) {
    record[kMagic.size() + static_cast<std::size_t>(i)] =
        static_cast<char>((entries_ >> (8 * i)) & 0xFF);
  }
  PutLe(record, Fnv1a(record), 4);
  return record;
}

std::string IntentPathFor(const std::string& game_file_path) {
  return platform::DirectoryOf(game_file_path) + kIntentFileName;
}

bool CompleteIntent(const std::string& path, platform::RecordFile& games,
                    platform::RecordFile* users) {
  std::string record;
  if (!platform::ReadWholeFile(path, record, kIntentMostBytes)) {
    if (errno == ENOENT) return false;
    // Not a record this door wrote (a directory, a device, a huge file):
    // left alone, and nothing is applied from it.
    return false;
  }
  std::vector<Entry> entries;
  if (Parse(record, entries)) Apply(entries, games, users);
  platform::RemoveFileSynced(path);
  return true;
}

}  // namespace vorlan
