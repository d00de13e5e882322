// The local console on the process's own terminal.
//
// Raw mode: no echo, no line buffering, no signal keys, no output
// processing (the door writes its own CR LF). The settings in force before
// are put back by Restore, which the end-of-program handlers call on every
// way out, and which tolerates a terminal that has gone away.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/host_line.h"
#include "platform/local_charset.h"
#include "platform/program_end.h"

namespace vorlan::platform {

struct TerminalConsole::Saved {
  termios Settings{};
};

namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// ESC is taken as the ESC key.
constexpr int kEscapeGapMs = 40;

// The settings to put back when the program is killed by a fault: a signal
// handler can only reach them through static storage.
termios g_fault_restore{};
volatile std::sig_atomic_t g_fault_restore_set = 0;
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[sizeof kFaultSignals / sizeof kFaultSignals[0]];

extern "C" void OnFault(int sig) {
  if (g_fault_restore_set) tcsetattr(STDIN_FILENO, TCSANOW, &g_fault_restore);
  // Hand the fault on to whoever handled it before (the default, or a
  // sanitizer's report), which ends the program.
  for (std::size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i) {
    if (kFaultSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
  }
  raise(sig);
}

void RestoreTerminalOnFaults(const termios& settings) {
  g_fault_restore = settings;
  g_fault_restore_set = 1;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnFault;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = static_cast<int>(SA_RESETHAND);
  for (std::size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i) {
    sigaction(kFaultSignals[i], &sa, &g_previous[i]);
  }
}

// PC colour numbers 0-7 in ANSI colour order.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string SgrFor(uint8_t fg, uint8_t bg) {
  int f = fg < 8 ? 30 + kPcToAnsi[fg] : 90 + kPcToAnsi[fg & 7];
  int b = 40 + kPcToAnsi[bg & 7];
  return "\x1b[0;" + std::to_string(b) + ";" + std::to_string(f) + "m";
}

}  // namespace

TerminalConsole::TerminalConsole() {
  utf8_ = LocalScreenIsUtf8();
  is_tty_ = isatty(STDIN_FILENO) != 0;
  if (is_tty_) {
    saved_state_ = new Saved;
    if (tcgetattr(STDIN_FILENO, &saved_state_->Settings) == 0) {
      saved_ = true;
      termios raw = saved_state_->Settings;
      raw.c_iflag &=
          ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
      raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
      raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
      raw.c_cflag |= CS8;
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      RestoreTerminalOnFaults(saved_state_->Settings);
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    }
  }
}

TerminalConsole::~TerminalConsole() {
  Restore();
  delete saved_state_;
}

void TerminalConsole::Restore() {
  if (saved_) {
    // A terminal that has hung up answers with an error; nothing more to do then.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_state_->Settings);
    saved_ = false;
    g_fault_restore_set = 0;
  }
}

void TerminalConsole::WriteRaw(std::string_view bytes) {
  CheckEndRequested();
  if (StdioIsCallerLine()) return;  // standard output is the caller's line
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0) {
      if (errno == EINTR) {
        CheckEndRequested();
        continue;
      }
      if (errno == EAGAIN) {
        pollfd pfd{STDOUT_FILENO, POLLOUT, 0};
        poll(&pfd, 1, 100);
        continue;
      }
      RunTimeError(kDiskWriteError, "local screen");
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void TerminalConsole::Write(std::string_view bytes) {
  WriteRaw(ForTerminal(bytes, utf8_));
}

void TerminalConsole::DrawStatusLine(int row, const std::vector<StatusCell>& cells) {
  std::string text =
      "\x1b"
      "7\x1b[" +
      std::to_string(row) + ";1H";
  status_row_ = row;
  // On a narrow terminal the line is cut at its edge rather than wrapped
  // onto the row below.
  std::size_t width = cells.size();
  if (auto size = LocalScreenSize())
    width = std::min(width, static_cast<std::size_t>(size->Columns));
  int fg = -1, bg = -1;
  for (std::size_t i = 0; i < width; ++i) {
    const StatusCell& c = cells[i];
    if (c.Foreground != fg || c.Background != bg) {
      text += SgrFor(c.Foreground, c.Background);
      fg = c.Foreground;
      bg = c.Background;
    }
    text += c.Ch;
  }
  text +=
      "\x1b"
      "8";
  Write(text);
}

std::optional<ScreenSize> TerminalConsole::LocalScreenSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
    return std::nullopt;
  }
  return ScreenSize{ws.ws_col, ws.ws_row};
}

void TerminalConsole::Leave(std::string_view line) {
  // The door's screen ends with the status line: from its row down all is
  // cleared and the line goes there, so the prompt follows at the bottom of
  // the door's screen and nothing it drew above is scrolled away. Without a
  // status line the output simply goes on below.
  std::string text = "\x1b[0m";
  if (status_row_ > 0) {
    text += "\x1b[" + std::to_string(status_row_) + ";1H\x1b[J";
  } else {
    text += "\r\n";
  }
  if (!line.empty()) {
    text += line;
    text += "\r\n";
  }
  // No end request, signal or dead terminal may stop this: the call is over.
  const char* p = text.data();
  std::size_t left = text.size();
  int full_waits = 0;
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && ++full_waits <= 10) {
      pollfd pfd{STDOUT_FILENO, POLLOUT, 0};
      poll(&pfd, 1, 100);
      continue;
    }
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void TerminalConsole::Pump(int timeout_ms) {
  if (input_ended_ || StdioIsCallerLine()) return;
  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  int r = poll(&pfd, 1, timeout_ms);
  if (r <= 0) {
    if (r < 0 && errno == EINTR) CheckEndRequested();
    return;
  }
  uint8_t buf[256];
  ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
  if (n <= 0) {
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    input_ended_ = true;  // end of input: no more local keys
    decoder_.Flush(keys_);
    return;
  }
  if (next_key_ == keys_.size()) {
    keys_.clear();
    next_key_ = 0;
  }
  for (ssize_t i = 0; i < n; ++i) {
    if (is_tty_) {
      decoder_.Feed(buf[i], keys_);
    } else {
      keys_.push_back(buf[i]);
    }
  }
  // Wait briefly for the rest of a split escape sequence.
  if (decoder_.Pending()) {
    pollfd more{STDIN_FILENO, POLLIN, 0};
    if (poll(&more, 1, kEscapeGapMs) > 0) {
      Pump(0);
    } else {
      decoder_.Flush(keys_);
    }
  }
}

bool TerminalConsole::KeyWaiting() {
  CheckEndRequested();
  if (StdioIsCallerLine()) return false;
  if (next_key_ < keys_.size()) return true;
  Pump(0);
  return next_key_ < keys_.size();
}

uint8_t TerminalConsole::ReadKey() {
  while (next_key_ >= keys_.size()) {
    CheckEndRequested();
    if (input_ended_ || StdioIsCallerLine()) {
      WaitForInput(60000, -1);
      continue;
    }
    Pump(-1);
  }
  return keys_[next_key_++];
}

void TerminalConsole::WaitForInput(int timeout_ms, int other_fd) {
  CheckEndRequested();
  if (next_key_ < keys_.size()) return;
  pollfd fds[2];
  nfds_t n = 0;
  bool keyboard = !input_ended_ && !StdioIsCallerLine();
  if (keyboard) fds[n++] = {STDIN_FILENO, POLLIN, 0};
  if (other_fd >= 0) fds[n++] = {other_fd, POLLIN, 0};
  int r = poll(fds, n, timeout_ms);
  if (r < 0 && errno == EINTR) CheckEndRequested();
  if (r > 0 && keyboard && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) Pump(0);
  CheckEndRequested();
}

}  // namespace vorlan::platform
