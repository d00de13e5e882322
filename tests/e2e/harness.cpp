// Pseudo-terminal runner and screen reader for the end-to-end tests.
#include "harness.h"

#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/utf8.h"

namespace vorlan::e2e {
namespace fs = std::filesystem;

namespace {

// Ends each line of the files built by WriteCrLfFile, the last one included, so the two lines "a"
// and "b" become "a\r\nb\r\n".
const char* const kCrLf = "\r\n";

// Reads errno, so call it straight after the failed call, before another library call can
// overwrite the reason.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Debian puts the preload library under the multiarch directory, e.g. x86_64-linux-gnu.
std::string FindLibFaketime() {
  // Zeroed so that globfree may run even when glob found nothing. The path then stays empty, which
  // the DoorProcess constructor turns into an exception.
  glob_t found{};
  std::string path;
  if (glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
    path = found.gl_pathv[0];
  }
  globfree(&found);
  return path;
}

void WriteCrLfFile(const fs::path& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + kCrLf;
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Answers the terminal's replies (cursor position reports and the like) back to the door.
void WriteBack(const char* bytes, size_t len, void* user) {
  // The pointer is to the TerminalScreen's reply_fd_, registered in its constructor. Partial
  // writes are continued; on an error the rest of the reply is dropped without failing the test.
  const int fd = *static_cast<int*>(user);
  while (len > 0) {
    const ssize_t n = write(fd, bytes, len);
    if (n <= 0) return;
    bytes += n;
    len -= static_cast<size_t>(n);
  }
}

}  // namespace

// ---- Installation -------------------------------------------------------------------------

Installation::Installation() {
  std::string pattern = (fs::temp_directory_path() / "vorlan-e2e-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string must be writable, and afterwards it holds the
  // real directory name.
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp " + pattern);
  dir_ = pattern;
}

Installation::~Installation() {
  if (keep_if_failed_ && ::testing::Test::HasFailure()) {
    std::cerr << "installation kept for inspection: " << dir_.string() << "\n";
    return;
  }
  // With an error_code, a failed removal is reported there instead of by an exception, which would
  // end the program if it left a destructor.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void Installation::WriteConfig(const Config& config) {
  WriteConfigLines({config.lines.begin(), config.lines.end()});
}

void Installation::WriteConfigLines(const std::vector<std::string>& lines) {
  WriteCrLfFile(dir_ / "vorlan.cfg", lines);
}

void Installation::WriteDropFile(const DropFile& d, const std::string& name) {
  WriteCrLfFile(dir_ / name,
                {d.board_name, d.sysop_first, d.sysop_last, d.port, d.speed, d.zero, d.first_name,
                 d.last_name, d.city, d.graphics, d.security, d.minutes});
}

void Installation::WriteFile(const std::string& name, std::string_view content) {
  std::ofstream out(dir_ / name, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + (dir_ / name).string());
}

void Installation::CopyShare(const std::string& name) {
  // Without overwrite_existing, copying over a file the test already put there would throw.
  fs::copy_file(fs::path(VORLAN_E2E_SHARE_DIR) / name, dir_ / name,
                fs::copy_options::overwrite_existing);
}

// ---- DoorProcess --------------------------------------------------------------------------

DoorProcess::DoorProcess(const Installation& installation, DoorOptions options) {
  const fs::path binary = options.binary.empty() ? fs::path(VORLAN_E2E_DOOR) : options.binary;

  // The caller's environment, less what would change how the door sees its terminal, plus ours.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = entry.substr(0, eq);
    // rfind at position 0 is a prefix test, so LC_ALL is dropped. LC_ variables would override the
    // LANG set below, and COLUMNS or LINES could override the size the pseudo-terminal reports.
    if (name.rfind("LC_", 0) == 0 || name == "COLUMNS" || name == "LINES" ||
        name.rfind("VORLAN_", 0) == 0 || name.rfind("FAKETIME", 0) == 0 || name == "LD_PRELOAD") {
      continue;
    }
    env[name] = entry.substr(eq + 1);
  }
  env["LANG"] = "C.UTF-8";
  env["TERM"] = "xterm";
  if (options.fake_time) {
    const std::string lib = FindLibFaketime();
    if (lib.empty()) throw std::runtime_error("libfaketime.so.1 not found (package libfaketime)");
    env["LD_PRELOAD"] = lib;
    // With the default options this gives "@2026-12-22 10:00:30 x60". An empty speed leaves out
    // the last part along with its space.
    env["FAKETIME"] =
        "@" + options.fake_start + (options.fake_speed.empty() ? "" : " " + options.fake_speed);
    env["FAKETIME_NO_CACHE"] = "1";
    // The preload library comes before the sanitizer runtime, which would refuse to start.
    std::string asan = env["ASAN_OPTIONS"];
    // Keeps the options the caller had: "a=1" becomes "a=1:verify_asan_link_order=0".
    env["ASAN_OPTIONS"] = (asan.empty() ? "" : asan + ":") + "verify_asan_link_order=0";
  }
  // Applied last, so a test's own values win over everything set above, LANG, TERM and LD_PRELOAD
  // included.
  for (const auto& [name, value] : options.env) env[name] = value;

  // Everything the child needs is built before fork: after it only exec-safe calls are made.
  std::vector<std::string> argv_text{binary.string()};
  argv_text.insert(argv_text.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env_text;
  for (const auto& [name, value] : env) env_text.push_back(name + "=" + value);
  // These pointers lead into argv_text, as those in envp lead into env_text. Both vectors must be
  // complete by now, since a later push_back could move the strings and leave the pointers
  // dangling.
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string dir = installation.Dir().string();

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.told_rows > 0 ? options.told_rows : kRows);
  size.ws_col =
      static_cast<unsigned short>(options.told_columns > 0 ? options.told_columns : kCols);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) Fail("openpty");
  // Close-on-exec keeps both ends out of other programs the test starts. A stray copy of the slave
  // would keep the terminal open after the door ended. The door itself gets its copies as
  // descriptors 0 to 2 from login_tty, and those survive exec.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  // Read before the child exists, so a door that changes the modes at once cannot race us.
  if (tcgetattr(master_, &before_) != 0) Fail("tcgetattr");

  pid_ = fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    close(master_);
    // Starts a new session with the slave as controlling terminal and standard input, output and
    // error. Exit code 126 means the setup before exec failed, 127 that exec itself did.
    if (login_tty(slave) != 0) _exit(126);
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (options.file_size_limit >= 0) {
      // An ignored signal stays ignored across exec, so a write past the limit fails with EFBIG
      // instead of killing the door.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                         static_cast<rlim_t>(options.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // Under a cap the door starts as a board starts it, with no descriptor of the test's.
    if (options.open_files_limit >= 0) ::close_range(3, ~0U, 0);
    // Resource limits carry over exec. Soft and hard limit are set alike, so an unprivileged door
    // cannot raise them again. Zero is a real cap; a negative value skips the entry.
    const std::pair<int, long long> caps[] = {{RLIMIT_NOFILE, options.open_files_limit},
                                              {RLIMIT_AS, options.address_space_limit}};
    for (const auto& [resource, cap] : caps) {
      if (cap < 0) continue;
      const rlimit limit{static_cast<rlim_t>(cap), static_cast<rlim_t>(cap)};
      if (setrlimit(resource, &limit) != 0) _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held the slave open, reading the master would not report the door's side as
  // closed, and Pump could not tell that the door had gone.
  close(slave);

  term_ = std::make_unique<TerminalScreen>(master_);
}

DoorProcess::~DoorProcess() {
  // Avoids printing the same screen twice: if WaitUntil failed at 1200 bytes of output and nothing
  // came after, the sizes match. The initial SIZE_MAX matches no real size, so an unrelated
  // failure still prints the screen.
  if (::testing::Test::HasFailure() && raw_.size() != shown_upto_) {
    std::cerr << "door screen at the end of the test:\n" << Screen() << "\n";
  }
  // The door is ended and reaped first; then the screen goes before the descriptor it writes its
  // replies to.
  Kill();
  term_.reset();
  if (master_ >= 0) close(master_);
}

void DoorProcess::Kill() {
  // A set exit_code_ means the process was already reaped. Its pid may since belong to another
  // process, which the signal would then hit.
  if (pid_ <= 0 || exit_code_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) Reap(status);
}

void DoorProcess::Reap(int status) {
  // Exit code 3 stays 3, while a door ended by SIGKILL (9) gives 128 + 9 = 137.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::pair<std::string, int> RunWithoutATerminal(const Installation& inst,
                                                std::vector<std::string> args, bool with_output) {
  int err[2];
  EXPECT_EQ(::pipe(err), 0);
  std::vector<std::string> words{VORLAN_E2E_DOOR};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(inst.Dir().c_str()) != 0) ::_exit(126);
    // Opened for reading and writing, because it serves as standard input and, without
    // with_output, as standard output too.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(with_output ? err[1] : null, 1);
    ::dup2(err[1], 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  std::string said;
  char buf[4096];
  // Reads to the end before waiting for the child: the other way round, a child blocked on a full
  // pipe would never exit. The end comes once no process holds the write end, hence the close
  // above.
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) {
    said.append(buf, static_cast<std::size_t>(n));
  }
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {said, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void TypeInto(int master, std::string_view bytes, std::string_view where) {
  while (!bytes.empty()) {
    const ssize_t n = write(master, bytes.data(), bytes.size());
    // A signal that interrupts the write is no failure, so the same bytes are tried again. A short
    // write goes on with the rest: if 3 of 5 bytes were taken, 2 remain.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ADD_FAILURE() << "cannot type into " << where << ": " << std::strerror(errno);
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void DoorProcess::Type(std::string_view bytes) {
  TypeInto(master_, bytes, "the door's terminal");
}

bool DoorProcess::Pump(Millis timeout) {
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, static_cast<int>(timeout.count()));
  // A timeout, or a poll cut short by a signal, counts as still open. One call reads at most 4096
  // bytes, so callers loop to collect longer output.
  if (ready <= 0) return true;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    raw_.append(buffer, static_cast<size_t>(n));
    term_->Feed(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  return false;  // EIO: every holder of the door's side has closed it
}

::testing::AssertionResult DoorProcess::WaitUntil(const std::function<bool()>& done, Millis timeout,
                                                  std::string_view what) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool open = true;
  for (;;) {
    // Checked before the deadline and the closed terminal, so text that arrived with the last read
    // still counts, and a condition that already holds succeeds even with a zero timeout.
    if (done()) return ::testing::AssertionSuccess();
    const auto now = std::chrono::steady_clock::now();
    if (!open || now >= deadline) break;
    if (also_pump) also_pump();
    // Short slices let also_pump run about every 50 ms while the door is silent. With 20 ms left,
    // the slice is 20 ms.
    open = Pump(std::min(Millis(50), std::chrono::duration_cast<Millis>(deadline - now)));
  }
  shown_upto_ = raw_.size();
  return ::testing::AssertionFailure()
         << "no " << what << " within " << timeout.count() << " ms"
         << (open ? "" : " (the door had closed its terminal)") << "; the screen shows:\n"
         << Screen();
}

::testing::AssertionResult DoorProcess::WaitForText(std::string_view text, Millis timeout) {
  const auto shown = [this, text] { return term_->Shows(text); };
  return WaitUntil(shown, timeout, "\"" + std::string(text) + "\" on the screen");
}

void DoorProcess::Settle(Millis duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (auto now = std::chrono::steady_clock::now(); now < deadline;
       now = std::chrono::steady_clock::now()) {
    if (also_pump) also_pump();
    // Ends early once the terminal is closed, as no more output can come.
    if (!Pump(std::min(Millis(50), std::chrono::duration_cast<Millis>(deadline - now)))) return;
  }
}

std::optional<int> DoorProcess::WaitForExit(Millis timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool open = true;
  while (!exit_code_) {
    int status = 0;
    // Checks without blocking and keeps reading in between, because a door stuck on a full
    // terminal buffer could not reach its exit.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      Reap(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    if (also_pump) also_pump();
    if (open) {
      open = Pump(Millis(20));
    } else {
      // On a closed terminal poll returns at once, so a short sleep keeps this loop from spinning
      // until the process can be reaped.
      usleep(5000);
    }
  }
  // What the door wrote just before it ended is still in the terminal's buffer.
  const auto drain_deadline = std::chrono::steady_clock::now() + Millis(500);
  // Stops when the terminal closes or a 20 ms turn brings nothing. The 500 ms bound covers a
  // process that outlives the door and keeps writing.
  while (open && std::chrono::steady_clock::now() < drain_deadline) {
    const size_t before = raw_.size();
    open = Pump(Millis(20));
    if (open && raw_.size() == before) break;
  }
  // Kept from the first successful read, so later calls do not replace it. If it stays empty,
  // SameTerminalSettings reports a failure.
  if (!after_) {
    termios t{};
    if (tcgetattr(master_, &t) == 0) after_ = t;
  }
  return exit_code_;
}

bool DoorProcess::Running() {
  if (exit_code_) return false;
  // Takes in pending output, so a test that loops on Running does not leave the door blocked on a
  // full buffer. The settings after exit are left to WaitForExit.
  Pump(Millis(0));
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    Reap(status);
    return false;
  }
  return true;
}

// ---- TerminalScreen -----------------------------------------------------------------------

TerminalScreen::TerminalScreen(int reply_fd) : reply_fd_(reply_fd) {
  vt_ = vterm_new(kRows, kCols);
  vterm_set_utf8(vt_, 1);
  // libvterm keeps the address of reply_fd_, so this object must stay where it is; the class is
  // not copyable.
  vterm_output_set_callback(vt_, WriteBack, &reply_fd_);
  // Bold must not shift a colour to its bright variant: bold red has to read back as index 1 with
  // bold set, not as index 9.
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 0);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() {
  // Frees the screen and state layers as well, so screen_ needs no release of its own.
  vterm_free(vt_);
}

void TerminalScreen::Feed(const char* bytes, std::size_t len) {
  vterm_input_write(vt_, bytes, len);
}

bool TerminalScreen::Shows(std::string_view text) const {
  for (int r = 1; r <= kRows; ++r) {
    // Rows are searched one by one, so text that wraps onto the next row is not found.
    if (Row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

ScreenCell TerminalScreen::Cell(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  ScreenCell out;
  if (cell.chars[0] == 0) {
    out.ch = " ";
  } else if (cell.chars[0] != 0xFFFFFFFFu) {  // the right half of a wide character stays empty
    // A cell may hold a base character followed by combining marks; all go into ch, which can
    // therefore be several bytes long.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      vorlan::testing::AppendUtf8(out.ch, cell.chars[i]);
    }
  }
  // Takes the colour by value because the RGB conversion overwrites it. Defaults are tested first,
  // so they keep kDefaultColour whatever value libvterm stores with them.
  const auto convert = [this](VTermColor c, bool is_default) {
    Colour colour;
    if (is_default) return colour;
    if (VTERM_COLOR_IS_INDEXED(&c)) {
      colour.index = c.indexed.idx;
    } else {
      vterm_screen_convert_color_to_rgb(screen_, &c);
      colour.index = kRgbColour;
      // Packed as 0xRRGGBB: red 0x12, green 0x34 and blue 0x56 give 0x123456.
      colour.rgb = (std::uint32_t{c.rgb.red} << 16) | (std::uint32_t{c.rgb.green} << 8) |
                   std::uint32_t{c.rgb.blue};
    }
    return colour;
  };
  out.fg = convert(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  out.bg = convert(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  out.bold = cell.attrs.bold != 0;
  return out;
}

std::string TerminalScreen::Text(int row, int col, int len) const {
  std::string out;
  // Cut at the right edge: column 78 with length 10 yields columns 78 to 80. The result is UTF-8,
  // so byte offsets match columns only while the text is ASCII.
  for (int c = col; c < col + len && c <= kCols; ++c) out += Cell(row, c).ch;
  return out;
}

std::string TerminalScreen::Row(int row) const {
  return Text(row, 1, kCols);
}

std::string TerminalScreen::Screen() const {
  std::ostringstream out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = Row(r);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out << (r < 10 ? "0" : "") << r << "|" << line << "\n";
  }
  return out.str();
}

std::pair<int, int> TerminalScreen::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

::testing::AssertionResult SameTerminalSettings(const termios& before,
                                                const std::optional<termios>& after) {
  if (!after) return ::testing::AssertionFailure() << "the terminal settings were not read";
  std::ostringstream diff;
  const auto field = [&diff](const char* name, tcflag_t was, tcflag_t now) {
    // std::hex sticks to the stream, so std::dec is restored for the control characters printed
    // later.
    if (was != now) diff << " " << name << " 0x" << std::hex << was << " -> 0x" << now << std::dec;
  };
  field("c_iflag", before.c_iflag, after->c_iflag);
  field("c_oflag", before.c_oflag, after->c_oflag);
  field("c_cflag", before.c_cflag, after->c_cflag);
  field("c_lflag", before.c_lflag, after->c_lflag);
  for (size_t i = 0; i < NCCS; ++i) {
    if (before.c_cc[i] != after->c_cc[i]) {
      // Control characters are unsigned char; without int they would print as raw characters
      // instead of numbers.
      diff << " c_cc[" << i << "] " << int{before.c_cc[i]} << " -> " << int{after->c_cc[i]};
    }
  }
  if (diff.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "terminal settings changed:" << diff.str();
}

}  // namespace vorlan::e2e
