// The sysop's local screen and keyboard.
//
// The screen takes the door's bytes (CP437 with ANSI sequences) as they are;
// the keyboard delivers PC key codes: plain characters as themselves, extended
// keys as 0 followed by the scan code (F1 = 59, F2 = 60, F3 = 61, Up = 72,
// Down = 80, Left = 75, Right = 77).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlan::platform {

// One column of the status line: a character with PC colour attributes
// (0-15 of the standard 16-colour palette).
struct StatusCell {
  char Ch = ' ';
  uint8_t Foreground = 7;
  uint8_t Background = 0;
};

struct ScreenSize {
  int Columns = 80;
  int Rows = 25;
};

class Console {
 public:
  virtual ~Console() = default;
  // Writes bytes to the local screen.
  virtual void Write(std::string_view bytes) = 0;
  // Draws a line of coloured cells directly at `row` (1-based), leaving the
  // cursor position and the current colours as they were.
  virtual void DrawStatusLine(int row, const std::vector<StatusCell>& cells) = 0;
  // True when a key code is waiting at the local keyboard; never blocks.
  virtual bool KeyWaiting() = 0;
  // The next key code; blocks until there is one.
  virtual uint8_t ReadKey() = 0;
  // Blocks until a local key may be waiting, the caller's line `other_fd`
  // (when not -1) is readable, or `timeout_ms` has passed.
  virtual void WaitForInput(int timeout_ms, int other_fd) = 0;
  // The local screen's size when it is a terminal that tells.
  virtual std::optional<ScreenSize> LocalScreenSize() { return std::nullopt; }
};

// Turns the escape sequences of xterm, VT220 and the Linux console into PC
// key codes. Fed one byte at a time; `Flush` completes a pending lone ESC.
class KeyDecoder {
 public:
  void Feed(uint8_t byte, std::vector<uint8_t>& out);
  // Called when no byte followed a partial sequence in time.
  void Flush(std::vector<uint8_t>& out);
  bool Pending() const { return !pending_.empty(); }

 private:
  void Finish(std::vector<uint8_t>& out);
  std::vector<uint8_t> pending_;
};

// Translates CP437 bytes 128-255 (and the face and suit glyphs 1-6) into
// UTF-8 for a UTF-8 terminal; other bytes pass through.
void AppendCp437AsUtf8(std::string_view bytes, std::string& out);
// True for a byte AppendCp437AsUtf8 writes as another character.
bool Cp437ShownAsUnicode(uint8_t b);
// The bytes a terminal of today is sent for the door's text: a cursor home
// after every clear screen (the PC console homes the cursor; today's
// terminals leave it where it was), and for a UTF-8 terminal the CP437
// characters as UTF-8. TerminalNeedsOtherBytes is false when they are the
// text itself.
std::string ForTerminal(std::string_view bytes, bool utf8);
bool TerminalNeedsOtherBytes(std::string_view bytes, bool utf8);
// The CP437 byte (128-255) that shows the Unicode character `code`; 0 when
// CP437 has none.
uint8_t Cp437FromUnicode(uint32_t code);

// The process's own terminal: standard output and standard input. Standard
// input is put into raw mode when it is a terminal and restored at the end
// of the program; when it is not a terminal it is read as plain bytes and
// its end simply means no more local keys.
class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Write(std::string_view bytes) override;
  void DrawStatusLine(int row, const std::vector<StatusCell>& cells) override;
  bool KeyWaiting() override;
  uint8_t ReadKey() override;
  void WaitForInput(int timeout_ms, int other_fd) override;
  std::optional<ScreenSize> LocalScreenSize() override;

  // Puts the terminal back as it was; safe to call more than once.
  void Restore();
  // Leaves a clean screen behind for the shell: colours reset, the status
  // line and what lies below it cleared, `line` (when not empty) in its
  // place, and the cursor on a fresh line below. Never fails or ends the
  // program.
  void Leave(std::string_view line);

 private:
  void Pump(int timeout_ms);
  void WriteRaw(std::string_view bytes);

  bool utf8_ = false;
  bool is_tty_ = false;
  bool input_ended_ = false;
  bool saved_ = false;
  int status_row_ = 0;  // where the status line was drawn, 0 when never
  struct Saved;
  Saved* saved_state_ = nullptr;
  KeyDecoder decoder_;
  std::vector<uint8_t> keys_;
  std::size_t next_key_ = 0;
};

}  // namespace vorlan::platform
