// league.jnl and league.not.
#include "league/league_journal.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "league/wire_bytes.h"
#include "platform/file_bytes.h"
#include "platform/paths.h"
#include "platform/spool_files.h"
#include "platform/whole_file.h"

namespace vorlan::league {

namespace {

constexpr const char* kJournalMagic = "VLJN";
constexpr const char* kNoticeFileName = "league.not";
constexpr std::size_t kMostNoticeBytes = 1u << 20;

std::string JournalPath() {
  return platform::ResolvePath(kJournalFileName);
}

// Numbering starts at 1 when the header is short, as in a file just created, or does not begin
// with the magic.
uint32_t NextSeq(int fd) {
  uint8_t header[8] = {};
  if (platform::ReadBytesAt(fd, 0, header, sizeof header, kJournalFileName) < sizeof header)
    return 1;
  Reader in(std::string_view(reinterpret_cast<const char*>(header), sizeof header));
  if (in.Take(4) != kJournalMagic) return 1;
  return in.U32();
}

// The header is padded to a full record, 8 bytes used and 1349 zero, so that entry r starts at r *
// 1357 with no special case.
void WriteHeader(int fd, uint32_t next) {
  Writer w;
  w.Raw(kJournalMagic);
  w.U32(next);
  w.Raw(std::string(kJournalRecordSize - 8, '\0'));
  platform::WriteBytesAt(fd, 0, reinterpret_cast<const uint8_t*>(w.Bytes().data()),
                         w.Bytes().size(), kJournalFileName);
}

std::string RecordBytes(const data::GameRecord& g) {
  const data::GameBytes b = EncodeGameRecord(g);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace

JournalLock::JournalLock() {
  fd_ = platform::OpenLockedExclusive(JournalPath());
  if (fd_ < 0) throw std::runtime_error("cannot open or lock " + JournalPath());
}

JournalLock::~JournalLock() {
  platform::CloseLocked(fd_);
}

// Reads under the lock this object holds. The division drops a torn tail: 2814 bytes are two whole
// records and 100 bytes over, so only record 1 is read. An empty file gives no records and the
// loop does not run.
std::vector<JournalEntry> JournalLock::Entries() {
  std::vector<JournalEntry> out;
  const int64_t size = platform::SizeOf(fd_);
  const auto records = static_cast<std::size_t>(size) / kJournalRecordSize;
  std::string buffer(kJournalRecordSize, '\0');
  for (std::size_t r = 1; r < records; ++r) {
    platform::ReadBytesAt(fd_, static_cast<int64_t>(r * kJournalRecordSize),
                          reinterpret_cast<uint8_t*>(buffer.data()), buffer.size(),
                          kJournalFileName);
    Reader in(buffer);
    JournalEntry e;
    const uint8_t kind = in.U8();
    e.Seq = in.U32();
    // A record of another kind is passed over and reading goes on behind it. The test comes before
    // the cast, so Kind holds only the four known values.
    if (kind < 1 || kind > 4) continue;
    e.Kind = static_cast<NoteKind>(kind);
    // Before and After are taken in separate statements because the reader moves on with each
    // Take; their order here is their order in the record.
    e.Before = data::DecodeGameRecord(
        reinterpret_cast<const uint8_t*>(in.Take(data::kGameRecordSize).data()));
    e.After = data::DecodeGameRecord(
        reinterpret_cast<const uint8_t*>(in.Take(data::kGameRecordSize).data()));
    out.push_back(std::move(e));
  }
  return out;
}

void JournalLock::Clear(uint32_t through) {
  // Only ever cut back to the header, in one step: a kill at any moment
  // leaves the header (the numbering) whole. Entries still to be taken keep
  // the file as it is until a later toss has taken them all.
  for (const JournalEntry& e : Entries()) {
    // One entry past `through` keeps them all: with entries 1 and 2, Clear(1) changes nothing and
    // Clear(2) removes both.
    if (e.Seq > through) return;
  }
  platform::TruncateTo(fd_, static_cast<int64_t>(kJournalRecordSize), kJournalFileName);
  platform::SyncFile(fd_);
}

void JournalLock::Append(NoteKind kind, const data::GameRecord* before,
                         const data::GameRecord& after) {
  const int fd = fd_;
  const uint32_t seq = NextSeq(fd);
  // Whole records only: a torn entry of a killed door goes.
  const int64_t size = platform::SizeOf(fd);
  // An empty file counts as one record, so the first entry lands at byte 1357 and leaves room for
  // the header. A header with 100 torn bytes behind it is also one record and is cut back to 1357.
  int64_t records = size / static_cast<int64_t>(kJournalRecordSize);
  if (records < 1) records = 1;
  platform::TruncateTo(fd, records * static_cast<int64_t>(kJournalRecordSize), kJournalFileName);
  WriteHeader(fd, seq + 1);
  Writer w;
  w.U8(static_cast<uint8_t>(kind));
  w.U32(seq);
  // A start has no earlier record; a default one is written in its place so that the entry keeps
  // its full length.
  w.Raw(RecordBytes(before != nullptr ? *before : data::GameRecord{}));
  w.Raw(RecordBytes(after));
  platform::WriteBytesAt(fd, records * static_cast<int64_t>(kJournalRecordSize),
                         reinterpret_cast<const uint8_t*>(w.Bytes().data()), w.Bytes().size(),
                         kJournalFileName);
  // One sync at the end covers both the header and the entry, before the caller goes on.
  platform::SyncFile(fd);
}

void AppendJournal(NoteKind kind, const data::GameRecord* before, const data::GameRecord& after) {
  JournalLock journal;
  journal.Append(kind, before, after);
}

namespace {

// Splits at the first tab, so the text may hold tabs but the name may not. A missing file gives no
// notices, a line without a tab is dropped, and a last line without a newline still counts.
std::vector<std::pair<std::string, std::string>> ReadNotices() {
  std::vector<std::pair<std::string, std::string>> out;
  bool too_big = false;
  const auto text =
      platform::ReadWholeFile(platform::ResolvePath(kNoticeFileName), kMostNoticeBytes, too_big);
  if (!text) return out;
  std::size_t at = 0;
  while (at < text->size()) {
    auto end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(at, end - at);
    at = end + 1;
    const auto tab = line.find('\t');
    if (tab != std::string::npos) out.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return out;
}

void WriteNotices(const std::vector<std::pair<std::string, std::string>>& notices) {
  std::string text;
  for (const auto& [user, line] : notices) text += user + "\t" + line + "\n";
  if (!platform::ReplaceFileDurably(platform::ResolvePath(kNoticeFileName), text))
    throw std::runtime_error("cannot write league.not");
}

}  // namespace

// The lock is held from the read to the write, so no other caller's notice is lost in between.
// Unlike TakeNotices, this lets the exception of a failed lock through.
void AddNotice(const std::string& user, const std::string& text) {
  const JournalLock journal;
  auto notices = ReadNotices();
  // Told once: a toss done again after a kill adds the same notice again.
  const std::pair<std::string, std::string> notice(user, text);
  if (std::find(notices.begin(), notices.end(), notice) == notices.end()) {
    notices.push_back(notice);
    WriteNotices(notices);
  }
}

std::vector<std::string> TakeNotices(const std::string& user) {
  // The optional keeps the lock alive to the end of the function, while the try covers nothing but
  // the opening.
  std::optional<JournalLock> journal;
  try {
    journal.emplace();
  } catch (const std::runtime_error&) {
    return {};  // the notices wait for a call that can take them
  }
  auto notices = ReadNotices();
  std::vector<std::string> mine;
  std::vector<std::pair<std::string, std::string>> rest;
  for (auto& n : notices) {
    if (n.first == user)
      mine.push_back(n.second);
    else
      rest.push_back(n);
  }
  // The file is left alone when nothing was taken. A failed write throws before the return, so
  // notices are handed out only after the file has been rewritten without them.
  if (!mine.empty()) WriteNotices(rest);
  return mine;
}

}  // namespace vorlan::league
