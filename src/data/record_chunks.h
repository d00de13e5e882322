// Walking and rewriting a record file a chunk at a time.
//
// A pass over the user file or the game file reads about 64 KiB per system
// call and hands the records out in place, so a pass costs a few reads per
// thousand records and its memory is two chunks however big the file grows.
// Writers collect records the same way and write a chunk at a time.
//
// Compaction writes the kept records from the front and only then cuts the
// tail: the write position never passes the read position, so no record is
// overwritten before it has been read, and a pass that is interrupted leaves
// every record of the file whole (some of them twice).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/at_once.h"
#include "platform/file_bytes.h"
#include "platform/files.h"

namespace vorlan::data {

inline constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
// A pass over a big file is shared out in ranges of at least this size, at
// most kMostRanges of them walked at once.
inline constexpr std::size_t kRangeBytes = std::size_t{4} * 1024 * 1024;
inline constexpr std::size_t kMostRanges = 4;

// Where a rewrite's bytes go: straight into the file (no target given), or
// into an intent log (data/intent_log.h) that writes them once the whole
// change is on the disk.
class RecordWrites {
 public:
  virtual ~RecordWrites() = default;
  virtual void WriteAt(platform::RecordFile& file, int64_t offset, const uint8_t* bytes,
                       std::size_t n) = 0;
  // Cuts the file to `length` bytes.
  virtual void CutAt(platform::RecordFile& file, int64_t length) = 0;
};

// The bytes written at `offset` of `file`, through `out` when given.
void WriteThrough(RecordWrites* out, platform::RecordFile& file, int64_t offset,
                  const uint8_t* bytes, std::size_t n);
void CutThrough(RecordWrites* out, platform::RecordFile& file, int64_t length);

// Reads records [first, end) of a record file, one chunk per Next().
class RecordChunkReader {
 public:
  RecordChunkReader(const platform::RecordFile& file, int32_t first, int32_t end);

  // Loads the next chunk; false once every record has been read (or the file
  // turned out shorter than `end`).
  bool Next();
  // The 0-based number of the chunk's first record, and its record count.
  int32_t First() const { return first_; }
  int32_t Count() const { return count_; }
  uint8_t* Record(int32_t k) {
    return buffer_.data() + static_cast<std::size_t>(k) * file_.RecordSize();
  }

 private:
  const platform::RecordFile& file_;
  int32_t next_;
  int32_t end_;
  int32_t first_ = 0;
  int32_t count_ = 0;
  std::vector<uint8_t> buffer_;
};

// Writes records one after another from record `first` on, a chunk at a time.
class RecordChunkWriter {
 public:
  RecordChunkWriter(platform::RecordFile& file, int32_t first, RecordWrites* out = nullptr);
  ~RecordChunkWriter() = default;
  RecordChunkWriter(const RecordChunkWriter&) = delete;
  RecordChunkWriter& operator=(const RecordChunkWriter&) = delete;

  // Adds one record (the record size's bytes, copied).
  void Put(const uint8_t* bytes);
  // The number of the record the next Put writes.
  int32_t Position() const { return position_ + pending_; }
  // Writes what has been collected.
  void Flush();

 private:
  platform::RecordFile& file_;
  RecordWrites* out_;
  int32_t position_;
  int32_t pending_ = 0;
  std::vector<uint8_t> buffer_;
};

// Calls visit(number, bytes) for records [first, end) in file order; a visit
// that answers false ends the walk. Answers false when a visit ended it.
template <typename Visit>
bool ForEachRecordIn(const platform::RecordFile& file, int32_t first, int32_t end, Visit visit) {
  RecordChunkReader chunks(file, first, end);
  while (chunks.Next()) {
    for (int32_t k = 0; k < chunks.Count(); ++k) {
      if (!visit(chunks.First() + k, chunks.Record(k))) return false;
    }
  }
  return true;
}

// The same for records [0, count).
template <typename Visit>
bool ForEachRecord(const platform::RecordFile& file, int32_t count, Visit visit) {
  return ForEachRecordIn(file, 0, count, visit);
}

// Shares records [0, count) out in consecutive ranges and answers
// work(first, end) of each range, in file order. A file of several times
// kRangeBytes has its ranges walked at once (see platform::RunAtOnce: work
// must only read the file and its own result); a smaller one is one range,
// walked on the calling thread.
template <typename Result, typename Work>
std::vector<Result> WalkInRanges(const platform::RecordFile& file, int32_t count, Work work) {
  const auto bytes = static_cast<std::size_t>(std::max(count, 0)) * file.RecordSize();
  const std::size_t n =
      platform::PiecesAtOnce(std::clamp<std::size_t>(bytes / kRangeBytes, 1, kMostRanges));
  std::vector<Result> results(n);
  platform::RunAtOnce(n, [&](std::size_t i) {
    const auto range = [&](std::size_t j) {
      return static_cast<int32_t>(static_cast<int64_t>(count) * static_cast<int64_t>(j) /
                                  static_cast<int64_t>(n));
    };
    results[i] = work(range(i), range(i + 1));
  });
  return results;
}

// Walks records [0, count) letting edit(number, bytes) change each in place;
// an edit answers whether it changed the record. Only the changed records
// are written back (one write per chunk, from its first changed record to
// its last), through `out` when given.
template <typename Edit>
void EditRecords(platform::RecordFile& file, int32_t count, Edit edit,
                 RecordWrites* out = nullptr) {
  RecordChunkReader chunks(file, 0, count);
  const std::size_t size = file.RecordSize();
  while (chunks.Next()) {
    int32_t from = -1;
    int32_t to = -1;
    for (int32_t k = 0; k < chunks.Count(); ++k) {
      if (!edit(chunks.First() + k, chunks.Record(k))) continue;
      if (from < 0) from = k;
      to = k;
    }
    if (from < 0) continue;
    WriteThrough(out, file,
                 static_cast<int64_t>(chunks.First() + from) * static_cast<int64_t>(size),
                 chunks.Record(from), static_cast<std::size_t>(to - from + 1) * size);
  }
}

// Rewrites records [first, end) keeping, in order, those for which
// keep(number, bytes) answers true; keep may change the bytes of a record it
// keeps. Records before `first` stay as they are. The file is then cut after
// the last record kept; answers the records it holds. With `writes` the
// records are written there (the file, unchanged meanwhile, is still read).
template <typename Keep>
int32_t CompactRecords(platform::RecordFile& file, int32_t first, int32_t end, Keep keep,
                       RecordWrites* writes = nullptr) {
  RecordChunkReader chunks(file, first, end);
  RecordChunkWriter out(file, first, writes);
  while (chunks.Next()) {
    for (int32_t k = 0; k < chunks.Count(); ++k) {
      if (keep(chunks.First() + k, chunks.Record(k))) out.Put(chunks.Record(k));
    }
  }
  out.Flush();
  CutThrough(writes, file,
             static_cast<int64_t>(out.Position()) * static_cast<int64_t>(file.RecordSize()));
  return out.Position();
}

}  // namespace vorlan::data
