// Reading a text file into memory and showing it with pauses.
#include "examine/show_text_file.h"

#include <new>

#include "data/file_access.h"
#include "data/record_chunks.h"
#include "doorkit/paged_write.h"
#include "platform/file_bytes.h"
#include "platform/files.h"

namespace vorlan::examine {

namespace {

constexpr uint8_t kTextEnd = 0x1A;
// What a held line costs beyond its characters.
constexpr std::size_t kLineOverhead = sizeof(std::string);

// Collects lines until the budget is spent.
class LineCollector {
 public:
  LineCollector(std::vector<std::string>& lines, std::size_t budget)
      : lines_(lines), budget_(budget) {}
  // Answers false once the lines hold all they may.
  bool Add(std::string& line) {
    used_ += line.size() + kLineOverhead;
    if (used_ > budget_) return false;
    lines_.push_back(std::move(line));
    line.clear();
    return true;
  }

 private:
  std::vector<std::string>& lines_;
  std::size_t budget_;
  std::size_t used_ = 0;
};

}  // namespace

std::vector<std::string> ReadShownLines(int handle, const std::string& path, std::size_t budget) {
  std::vector<std::string> lines;
  try {
    LineCollector collect(lines, budget);
    std::vector<uint8_t> chunk(data::kChunkBytes);
    std::string line;
    bool in_line = false;  // characters seen since the last line end
    bool after_cr = false;
    int64_t offset = 0;
    for (;;) {
      const std::size_t got =
          platform::ReadBytesAt(handle, offset, chunk.data(), chunk.size(), path);
      if (got == 0) break;
      offset += static_cast<int64_t>(got);
      for (std::size_t i = 0; i < got; ++i) {
        const uint8_t c = chunk[i];
        if (c == kTextEnd) {
          if (in_line) collect.Add(line);
          return lines;
        }
        const bool lf_of_crlf = after_cr && c == '\n';
        after_cr = c == '\r';
        if (lf_of_crlf) continue;
        if (c == '\r' || c == '\n') {
          in_line = false;
          if (!collect.Add(line)) return lines;
          continue;
        }
        in_line = true;
        if (line.size() < kShownLineCapacity) line += static_cast<char>(c);
      }
    }
    if (in_line) collect.Add(line);
  } catch (const std::bad_alloc&) {
    // Shown as far as it was read.
  }
  return lines;
}

void ShowTextFile(call::CallState& cs, const std::string& file_name,
                  const std::string& not_found_message) {
  const std::string path = platform::ResolvePath(file_name);
  if (!platform::FileExists(path)) {
    cs.SendLine(not_found_message);
    return;
  }
  if (const std::string trouble = platform::TextFileTrouble(path); !trouble.empty()) {
    cs.ReportTrouble(trouble);
    cs.SendLine(not_found_message);
    return;
  }
  platform::TextReader file;
  file.Open(path);
  const int32_t size = file.Size();
  if (size / kTextBlockBytes == 0) {
    cs.SendLine(not_found_message);
    return;
  }

  // Locked only while it is read, so the caller's reading holds no node up.
  const bool lock = cs.LockingOn;
  if (lock) WaitForFileAccess(cs.Waits, file.Handle(), 0, size);
  std::vector<std::string> lines = ReadShownLines(file.Handle(), path);
  if (lock) platform::UnlockRegion(file.Handle(), 0, size);
  file.Close();

  bool stop = false;
  bool non_stop = false;
  int shown = 0;
  for (const std::string& line : lines) {
    if (stop) break;
    cs.SendLine(line);
    if (++shown < kLinesBetweenPauses) continue;
    non_stop = false;
    PagedWrite(cs.Door, doorkit::kPageLines, cs.Door.Info.AnsiCaller ? 1 : 0, stop, non_stop);
    cs.SendText("\x1b[1m");
    shown = 0;
  }
}

}  // namespace vorlan::examine
