// The text reader on any bytes: every line end form, 1Ah anywhere, no final
// line end. The lines read back must be the text before the first 1Ah with
// its line ends taken out, one line per line end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "platform/files.h"

using namespace vorlan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fuzz::MemoryFile file;
  std::string_view bytes = fuzz::AsText(data, size);
  file.Set(bytes);

  std::string_view text = bytes.substr(0, bytes.find('\x1a'));
  std::string joined;
  std::size_t line_ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      ++line_ends;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      ++line_ends;
    } else {
      joined += text[i];
    }
  }
  bool last_line_unended = !text.empty() && text.back() != '\r' && text.back() != '\n';

  platform::TextReader reader;
  reader.Open(file.Path());
  fuzz::Check(reader.Size() == static_cast<int32_t>(size), "Size is the file's size");
  std::string read;
  std::size_t lines = 0;
  // Alternate the two ways of reading, as the drop-file readers do.
  while (!reader.Eof()) {
    if (lines % 2 == 0) {
      std::string line = reader.ReadLine();
      fuzz::Check(line.find_first_of("\r\n\x1a") == std::string::npos, "a line holds no line end");
      read += line;
    } else {
      while (!reader.AtLineEnd()) read += static_cast<char>(reader.Get());
      reader.SkipLine();
    }
    ++lines;
  }
  fuzz::Check(reader.Peek() == -1 && reader.Get() == -1, "nothing after the end");
  fuzz::Check(read == joined, "the lines are the text without its line ends");
  fuzz::Check(lines == line_ends + (last_line_unended ? 1 : 0), "one line per line end");
  return 0;
}
