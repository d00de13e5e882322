// End-to-end harness: runs the door program as a sysop would, in a pseudo-terminal of 80 x 25
// inside a throw-away installation directory, and reads back what the terminal would show.
//
// The screen is a libvterm terminal fed with every byte the door writes, so tests check what a
// person at the console sees (text, colours, bold) rather than the escape sequences that drew it;
// the raw bytes are kept too for the cases where the exact stream matters.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vorlan::e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// The eight lines of vorlan.cfg, 1-based through Line(). The defaults make a working local board.
struct Config {
  std::array<std::string, 8> lines{"DORINFO1.DEF", "5",  "14", "14",
                                   "99",           "99", "3",  "The Gallows BBS"};
  std::string& Line(int n) { return lines.at(static_cast<std::size_t>(n - 1)); }
};

// The twelve lines of a DORINFO1.DEF drop file; the defaults describe a local call (COM0).
struct DropFile {
  std::string board_name = "The Gallows BBS";
  std::string sysop_first = "Sam";
  std::string sysop_last = "Sysop";
  std::string port = "COM0";
  std::string speed = "0 BAUD,N,8,1";
  std::string zero = "0";
  std::string first_name = "Jane";
  std::string last_name = "Doe";
  std::string city = "Springfield";
  std::string graphics = "1";
  std::string security = "100";
  std::string minutes = "60";
};

// A fresh installation directory under the system's temporary directory. It is removed when the
// test passed; when the test failed it is kept and its path printed, for looking at the files.
class Installation {
 public:
  Installation();
  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  // A test that fails on purpose has nothing to inspect: its directory goes in any case.
  void KeepIfFailed(bool keep) { keep_if_failed_ = keep; }

  void WriteConfig(const Config& config = {});
  // Lines joined with CR LF, each line ended, for files of another length than eight lines.
  void WriteConfigLines(const std::vector<std::string>& lines);
  void WriteDropFile(const DropFile& drop = {}, const std::string& name = "DORINFO1.DEF");
  void WriteFile(const std::string& name, std::string_view content);
  // Copies a file of the source tree's share/ directory into the installation.
  void CopyShare(const std::string& name);

 private:
  std::filesystem::path dir_;
  bool keep_if_failed_ = true;
};

struct DoorOptions {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;  // added to, or replacing, the defaults
  // Run under libfaketime: the clock starts at fake_start and runs at fake_speed ("x60": one
  // minute per real second; empty: real speed, which keeps the minute still for a whole minute).
  bool fake_time = false;
  std::string fake_start = "2026-12-22 10:00:30";
  std::string fake_speed = "x60";
  std::filesystem::path binary;  // empty: the door program of this build
  // A cap in bytes on every file the door writes (RLIMIT_FSIZE, SIGXFSZ ignored), standing in
  // for a full disk; negative: none.
  long long file_size_limit = -1;
  // Caps on the door's open files (RLIMIT_NOFILE) and address space in bytes (RLIMIT_AS), for
  // a board that starts its doors with tight limits; negative: none.
  long long open_files_limit = -1;
  long long address_space_limit = -1;
  // The size the pseudo-terminal reports to the door (0: 80 x 25). The screen read back stays
  // 80 x 25 whatever the door is told.
  int told_columns = 0;
  int told_rows = 0;
};

// Palette index reported for a cell drawn in the terminal's default colour.
constexpr int kDefaultColour = -1;
// Reported when the cell carries a direct (RGB) colour; rgb holds it.
constexpr int kRgbColour = -2;

struct Colour {
  int index = kDefaultColour;
  std::uint32_t rgb = 0;
};

struct ScreenCell {
  std::string ch;  // UTF-8; a blank for an empty cell
  Colour fg;
  Colour bg;
  bool bold = false;
};

// A terminal of 80 x 25 fed with a program's output (libvterm), read back as a person would see
// it. Its replies (cursor position reports and the like) go back to `reply_fd`.
class TerminalScreen {
 public:
  explicit TerminalScreen(int reply_fd);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void Feed(const char* bytes, std::size_t len);
  // Rows and columns count from 1, as on the door's own screen.
  std::string Row(int row) const;                     // all 80 columns
  std::string Text(int row, int col, int len) const;  // len columns from col
  ScreenCell Cell(int row, int col) const;
  std::string Screen() const;               // every row, trailing blanks cut, joined by line ends
  bool Shows(std::string_view text) const;  // on one row
  std::pair<int, int> Cursor() const;

  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

 private:
  int reply_fd_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

class DoorProcess {
 public:
  DoorProcess(const Installation& installation, DoorOptions options = {});
  ~DoorProcess();
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  void Type(std::string_view bytes);
  // Reads the door's output until the screen holds text (on one row), at most timeout.
  ::testing::AssertionResult WaitForText(std::string_view text, Millis timeout = 5s);
  // Reads the door's output until done() holds, at most timeout; what names the condition.
  ::testing::AssertionResult WaitUntil(const std::function<bool()>& done, Millis timeout,
                                       std::string_view what);
  // Reads the door's output for the given time, for checks that nothing happens.
  void Settle(Millis duration);
  // Reads output until the door ends; its exit code (128 + signal when killed), or nothing when
  // it still runs after timeout.
  std::optional<int> WaitForExit(Millis timeout = 5s);
  bool Running();

  // Rows and columns count from 1, as on the door's own screen.
  std::string Row(int row) const { return term_->Row(row); }
  std::string Text(int row, int col, int len) const { return term_->Text(row, col, len); }
  ScreenCell Cell(int row, int col) const { return term_->Cell(row, col); }
  std::string Screen() const { return term_->Screen(); }
  bool Shows(std::string_view text) const { return term_->Shows(text); }  // on one row
  std::pair<int, int> Cursor() const { return term_->Cursor(); }
  const std::string& RawOutput() const { return raw_; }
  pid_t Pid() const { return pid_; }

  // Reads what the door has written so far, without waiting.
  void Poll() { Pump(Millis(0)); }
  // Run on every turn of this process's waits: a remote call's test reads the caller's line
  // here, so that the door never stalls on a line nobody reads.
  std::function<void()> also_pump;

  // The terminal's settings before the door started and after it ended (read through the
  // master side, which reports the slave's settings).
  const termios& TermiosBefore() const { return before_; }
  std::optional<termios> TermiosAfter() const { return after_; }

  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

 private:
  // One poll of the terminal: feeds what arrived; false once the door's side is closed.
  bool Pump(Millis timeout);
  void Reap(int status);
  void Kill();

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
  std::unique_ptr<TerminalScreen> term_;
  std::string raw_;
  std::size_t shown_upto_ = SIZE_MAX;  // output already shown in a failure message
  termios before_{};
  std::optional<termios> after_;
};

// The door run with `args` in the installation as a board runs a socket door: no terminal, standard
// input on /dev/null. Answers what it wrote to standard error (and to standard output too when
// `with_output`, else that goes to /dev/null) and its exit code (-1 when it did not exit).
std::pair<std::string, int> RunWithoutATerminal(const Installation& inst,
                                                std::vector<std::string> args,
                                                bool with_output = false);

// Writes all of `bytes` to the master end of a pseudo-terminal, as typed keys; a failed write
// fails the test, naming `where` ("the door's terminal").
void TypeInto(int master, std::string_view bytes, std::string_view where);

// True when the settings a program may change (modes and control characters) are as before.
::testing::AssertionResult SameTerminalSettings(const termios& before,
                                                const std::optional<termios>& after);

}  // namespace vorlan::e2e
