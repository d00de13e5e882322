// Chunked reading and writing of record files.
#include "data/record_chunks.h"

#include <algorithm>

#include "platform/file_bytes.h"

namespace vorlan::data {

namespace {

// Whole records in one chunk: at least one, however large the record.
int32_t RecordsPerChunk(std::size_t record_size) {
  // Rounds down so that a chunk ends on a record boundary: 65536 / 676 gives 96 game records,
  // 64896 bytes.
  return static_cast<int32_t>(std::max<std::size_t>(1, kChunkBytes / record_size));
}

}  // namespace

// Keeps a reference to the file, which must outlive the reader. A negative `first` starts at
// record 0.
RecordChunkReader::RecordChunkReader(const platform::RecordFile& file, int32_t first, int32_t end)
    : file_(file), next_(std::max(first, 0)), end_(end) {}

bool RecordChunkReader::Next() {
  // Set before the end check, so a call that answers false at the end leaves Count() at 0.
  first_ = next_;
  count_ = 0;
  if (next_ >= end_) return false;
  const std::size_t size = file_.RecordSize();
  const int32_t want = std::min(RecordsPerChunk(size), end_ - next_);
  buffer_.resize(static_cast<std::size_t>(want) * size);
  const std::size_t got = platform::ReadBytesAt(
      file_.Handle(), static_cast<int64_t>(next_) * static_cast<int64_t>(size), buffer_.data(),
      buffer_.size(), file_.Path());
  // Drops a partial record at the tail: 1000 bytes read at 676 a record count as 1.
  count_ = static_cast<int32_t>(got / size);
  // A file cut shorter meanwhile ends the walk at its last whole record.
  next_ = count_ == want ? next_ + count_ : end_;
  return count_ > 0;
}

void WriteThrough(RecordWrites* out, platform::RecordFile& file, int64_t offset,
                  const uint8_t* bytes, std::size_t n) {
  if (out != nullptr) {
    out->WriteAt(file, offset, bytes, n);
  } else {
    platform::WriteBytesAt(file.Handle(), offset, bytes, n, file.Path());
  }
}

void CutThrough(RecordWrites* out, platform::RecordFile& file, int64_t length) {
  if (out != nullptr) {
    out->CutAt(file, length);
    return;
  }
  const auto size = static_cast<int64_t>(file.RecordSize());
  // Seek takes a record number, so the byte length is divided, rounding down: 1352 / 676 cuts at
  // record 2.
  file.Seek(static_cast<int32_t>(length / size));
  file.Truncate();
}

RecordChunkWriter::RecordChunkWriter(platform::RecordFile& file, int32_t first, RecordWrites* out)
    : file_(file), out_(out), position_(first) {
  buffer_.resize(static_cast<std::size_t>(RecordsPerChunk(file.RecordSize())) * file.RecordSize());
}

void RecordChunkWriter::Put(const uint8_t* bytes) {
  const std::size_t size = file_.RecordSize();
  // Makes room before copying: with 96 records to a chunk, the 97th Put writes the first 96. The
  // last records stay in the buffer until the caller calls Flush, as the destructor writes
  // nothing.
  if (static_cast<std::size_t>(pending_ + 1) * size > buffer_.size()) Flush();
  std::copy(bytes, bytes + size, buffer_.data() + static_cast<std::size_t>(pending_) * size);
  ++pending_;
}

void RecordChunkWriter::Flush() {
  if (pending_ == 0) return;
  const std::size_t size = file_.RecordSize();
  WriteThrough(out_, file_, static_cast<int64_t>(position_) * static_cast<int64_t>(size),
               buffer_.data(), static_cast<std::size_t>(pending_) * size);
  // Moves the pending count into position_, so Position() answers the same before and after a
  // flush.
  position_ += pending_;
  pending_ = 0;
}

}  // namespace vorlan::data
