// The line editor on random key streams from either keyboard. The first
// byte is the start column, the second the row (0: the current row), the
// third chooses the caller's line (odd) or the local keyboard; the rest are
// the keys, followed by Enter. The line kept must be what the keys typed
// (printable keys added up to 255 characters, backspace or DEL taking one off),
// and none of the editor's cursor movements may name a negative count or a
// row outside the input area.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "doorkit/keys.h"
#include "fuzz_input.h"
#include "platform/program_end.h"
#include "support/fakes.h"

using namespace vorlan;

namespace {

constexpr uint8_t kDel = 127;  // a backspace, from either keyboard

// The line the keys should leave, or false when F1 ends the call first.
bool Expected(const uint8_t* keys, std::size_t n, bool local, std::string& line) {
  for (std::size_t i = 0; i < n; ++i) {
    uint8_t key = keys[i];
    if (local && key == 0) {
      if (++i == n) return true;  // an extended key without its scan code: the Enter is taken
      if (keys[i] == vorlan::doorkit::kKeyF1) return false;
      if (keys[i] != vorlan::doorkit::kKeyF2) continue;
      key = '<';
    }
    if (key == vorlan::doorkit::kKeyEnter) return true;
    if (key == vorlan::doorkit::kKeyBackspace || key == kDel) {
      if (!line.empty()) line.pop_back();
    } else if (key >= 32 && line.size() < 255) {
      line += static_cast<char>(key);
    }
  }
  return true;
}

void CheckCursorMoves(const std::string& out) {
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 1)) {
    std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    fuzz::Check(end != std::string::npos && out[end] != '-', "no negative cursor movement");
    if (out[end] != 'H') continue;
    int row = std::stoi(out.substr(at + 2, end - at - 2));
    fuzz::Check(row >= 1 && row <= 23, "the line stays in the input area above the status line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3 || size > 4000) return 0;
  uint8_t start_col = static_cast<uint8_t>(data[0] % 80 + 1);
  uint8_t row = static_cast<uint8_t>(data[1] % 24);
  bool local = (data[2] & 1) == 0;
  const uint8_t* keys = data + 3;
  std::size_t n = size - 3;

  testing::TestDoor t;
  t.door.Info.LocalMode = local;
  auto& queue = local ? t.console.keys : t.port.incoming;
  queue.assign(keys, keys + n);
  queue.push_back(vorlan::doorkit::kKeyEnter);
  if (local)
    queue.push_back(vorlan::doorkit::kKeyEnter);  // in case the last key waits for a scan code

  std::string expected;
  bool completes = Expected(keys, n, local, expected);
  // The caller's escape sequences (cursor and function keys) are one key each and type
  // nothing, and each lone ESC waits a moment for the rest of its sequence.
  const bool caller_sequences = !local && std::find(keys, keys + n, 27) != keys + n;
  std::string line;
  try {
    InputLine(t.door, start_col, row, line);
  } catch (const platform::ProgramEnd& end) {
    // Those waits move the clock on: enough of them make an idle caller, ended in order.
    fuzz::Check(!completes || (caller_sequences && end.Code == 0), "only F1 ends the line editor");
    return 0;
  }
  fuzz::Check(completes, "F1 ends the call");
  // With an ESC on the caller's line only the line's bounds are judged.
  if (caller_sequences) {
    fuzz::Check(line.size() <= 255, "the line holds at most 255 characters");
    for (char c : line) {
      fuzz::Check(static_cast<unsigned char>(c) >= 32, "the line holds no control code");
    }
  } else {
    fuzz::Check(line == expected, "the line is what was typed");
  }
  // Typed control characters are echoed as they are, an ESC among them too:
  // only the editor's own sequences can be judged.
  if (std::find(keys, keys + n, 27) == keys + n) CheckCursorMoves(t.console.output);
  return 0;
}
