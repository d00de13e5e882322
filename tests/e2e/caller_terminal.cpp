// The caller's terminal of a remote call.
#include "caller_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vorlan::e2e {

// The window size is set to the emulator's rows and columns so that both ends agree on the
// screen's shape.
CallerTerminal::CallerTerminal() {
  winsize size{};
  size.ws_row = TerminalScreen::kRows;
  size.ws_col = TerminalScreen::kCols;
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  // Close-on-exec keeps both ends out of the door's process; an inherited copy would hold the line
  // open after HangUp.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  device_ = name;
  term_ = std::make_unique<TerminalScreen>(master_);
}

// A socket has no slave end or device name, so slave_ stays -1 and Device() is empty.
CallerTerminal::CallerTerminal(int socket_fd) : master_(socket_fd) {
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  term_ = std::make_unique<TerminalScreen>(master_);
}

CallerTerminal::~CallerTerminal() {
  // The emulator was given master_, so it goes before that descriptor is closed.
  term_.reset();
  HangUp();
}

void CallerTerminal::HangUp() {
  // The slave end is held until now, as a terminal server holds its side of the pair.
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  // With -1 a second HangUp closes nothing, as when the destructor follows a test's own, and Type
  // and Poll do nothing.
  slave_ = master_ = -1;
}

void CallerTerminal::Type(std::string_view bytes) {
  if (master_ >= 0) TypeInto(master_, bytes, "the caller's line");
}

// Drains the line in pieces of up to 4096 bytes until nothing is waiting, end of file or an error.
// The same bytes go to the raw log and the emulator.
void CallerTerminal::Poll() {
  if (master_ < 0) return;
  for (;;) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    raw_.append(buffer, static_cast<size_t>(n));
    term_->Feed(buffer, static_cast<size_t>(n));
  }
}

::testing::AssertionResult CallerTerminal::WaitUntil(const std::function<bool()>& done,
                                                     Millis timeout, std::string_view what) {
  // The condition is tested before the deadline, so even a zero timeout gets one look.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Poll();
    if (done()) return ::testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= deadline) break;
    // Keeps the door's other output read, so the door can't stall on a full buffer during this
    // wait.
    if (also_pump) also_pump();
    if (master_ >= 0) {
      pollfd p{master_, POLLIN, 0};
      poll(&p, 1, 20);
    }
  }
  return ::testing::AssertionFailure() << "no " << what << " on the caller's line within "
                                       << timeout.count() << " ms; the caller's screen shows:\n"
                                       << term_->Screen();
}

::testing::AssertionResult CallerTerminal::WaitForText(std::string_view text, Millis timeout) {
  return WaitUntil([this, text] { return term_->Shows(text); }, timeout,
                   "\"" + std::string(text) + "\"");
}

::testing::AssertionResult CallerTerminal::WaitForBytes(std::string_view bytes, Millis timeout) {
  // raw_ is never cleared, so bytes from before the call match too.
  return WaitUntil([this, bytes] { return raw_.find(bytes) != std::string::npos; }, timeout,
                   ::testing::PrintToString(std::string(bytes)));
}

void CallerTerminal::Settle(Millis duration) {
  // The condition is never true, so this reads for the whole duration; the failure it returns is
  // dropped on purpose.
  WaitUntil([] { return false; }, duration, "");
}

}  // namespace vorlan::e2e
