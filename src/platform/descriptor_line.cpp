// Host lines on file descriptors: hang-up detection, standard input and
// output, and terminal devices.
#include "platform/descriptor_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/program_end.h"

namespace vorlan::platform {

namespace {

bool g_stdio_is_caller_line = false;

// Device numbers of the pseudo-terminals' slave ends (Unix 98 style).
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

struct SpeedCode {
  uint32_t Speed;
  speed_t Code;
};

constexpr SpeedCode kSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},   {134, B134},     {150, B150},
    {200, B200},     {300, B300},       {600, B600},   {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600}, {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200},
};

// The standard speed nearest below or at `speed` (a divisor gives any value).
speed_t SpeedCodeFor(uint32_t speed) {
  speed_t code = B50;
  for (const SpeedCode& s : kSpeeds) {
    if (s.Speed <= speed) code = s.Code;
  }
  return code;
}

void MakeRaw(termios& t) {
  cfmakeraw(&t);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

}  // namespace

bool StdioIsCallerLine() {
  return g_stdio_is_caller_line;
}

std::size_t DescriptorLine::Read(uint8_t* buf, std::size_t max, int timeout_ms) {
  if (hung_up_ || in_fd_ < 0) return 0;
  pollfd p{in_fd_, POLLIN, 0};
  int r = poll(&p, 1, timeout_ms);
  if (r < 0) {
    if (errno == EINTR) CheckEndRequested();
    return 0;
  }
  if (r == 0) return 0;
  if ((p.revents & POLLIN) == 0) {
    // POLLHUP, POLLERR or POLLNVAL without data: the far end is gone.
    HangUp();
    return 0;
  }
  ssize_t n = ::read(in_fd_, buf, max);
  if (n > 0) return static_cast<std::size_t>(n);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
    if (errno == EINTR) CheckEndRequested();
    return 0;
  }
  HangUp();  // end of input, or EIO from a terminal whose far end closed
  return 0;
}

void DescriptorLine::Write(std::string_view bytes) {
  while (!bytes.empty() && !hung_up_ && out_fd_ >= 0) {
    ssize_t n = ::write(out_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      CheckEndRequested();
      continue;
    }
    if (n < 0 && errno == EAGAIN) {
      pollfd p{out_fd_, POLLOUT, 0};
      poll(&p, 1, 100);
      CheckEndRequested();
      continue;
    }
    HangUp();  // EIO, EPIPE and the like: nobody is at the other end any more
  }
}

ModemStatus DescriptorLine::Modem() {
  bool up = !hung_up_;
  return {up, up, up, false};
}

void DescriptorLine::SetModemControl(bool dtr, bool /*rts*/) {
  if (dtr_ && !dtr) HangUp();
  dtr_ = dtr;
}

bool StdioLine::Open(std::string& error) {
  if (fcntl(STDIN_FILENO, F_GETFD) < 0 || fcntl(STDOUT_FILENO, F_GETFD) < 0) {
    error = "standard input or output is closed";
    return false;
  }
  in_fd_ = STDIN_FILENO;
  out_fd_ = STDOUT_FILENO;
  g_stdio_is_caller_line = true;
  return true;
}

struct TerminalDeviceLine::Saved {
  termios Settings{};
};

TerminalDeviceLine::TerminalDeviceLine(std::string path) : path_(std::move(path)) {}

TerminalDeviceLine::~TerminalDeviceLine() {
  TerminalDeviceLine::Close();
}

bool TerminalDeviceLine::Open(std::string& error) {
  if (fd_ >= 0) return true;
  // O_NONBLOCK: a serial device without carrier would otherwise hold the
  // open until a modem answers.
  int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  auto saved = std::make_unique<Saved>();
  if (!isatty(fd) || tcgetattr(fd, &saved->Settings) != 0) {
    error = path_ + ": not a terminal device";
    ::close(fd);
    return false;
  }
  struct stat st {};
  int lines = 0;
  pseudo_ = (fstat(fd, &st) == 0 && major(st.st_rdev) >= kPtySlaveMajorFirst &&
             major(st.st_rdev) <= kPtySlaveMajorLast) ||
            ioctl(fd, TIOCMGET, &lines) != 0;
  dtr_at_open_ = pseudo_ || (lines & TIOCM_DTR) != 0;
  dtr_ = dtr_at_open_;
  fd_ = fd;
  in_fd_ = fd;
  out_fd_ = fd;
  saved_ = std::move(saved);
  Program();
  return true;
}

void TerminalDeviceLine::Close() {
  if (fd_ < 0) return;
  if (tcsetattr(fd_, TCSANOW, &saved_->Settings) != 0 && !pseudo_) {
    // A device hung up by a lost carrier takes its settings through a fresh open.
    int again = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (again >= 0) {
      tcsetattr(again, TCSANOW, &saved_->Settings);
      ::close(again);
    }
  }
  ::close(fd_);
  fd_ = in_fd_ = out_fd_ = -1;
  HangUp();
}

void TerminalDeviceLine::Program() {
  termios t = saved_->Settings;
  MakeRaw(t);
  if (!pseudo_) {
    // Without CLOCAL the kernel hangs the device up when carrier drops,
    // which wakes a door that is waiting for a key.
    t.c_cflag |= CREAD;
    t.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    switch (params_.DataBits) {
      case 5:
        t.c_cflag |= CS5;
        break;
      case 6:
        t.c_cflag |= CS6;
        break;
      case 7:
        t.c_cflag |= CS7;
        break;
      default:
        t.c_cflag |= CS8;
        break;
    }
    switch (params_.Parity) {
      case 'E':
        t.c_cflag |= PARENB;
        break;
      case 'O':
        t.c_cflag |= PARENB | PARODD;
        break;
      case 'M':
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
      case 'S':
        t.c_cflag |= PARENB | CMSPAR;
        break;
      default:
        break;
    }
    if (params_.StopBits == 2) t.c_cflag |= CSTOPB;
    if (params_.CtsFlow) t.c_cflag |= CRTSCTS;
    cfsetispeed(&t, SpeedCodeFor(params_.Speed));
    cfsetospeed(&t, SpeedCodeFor(params_.Speed));
  }
  if (tcsetattr(fd_, TCSANOW, &t) != 0) HangUp();
}

void TerminalDeviceLine::SetLineParameters(const LineParameters& params) {
  if (params == params_) return;
  params_ = params;
  if (fd_ >= 0 && !pseudo_) Program();
}

ModemStatus TerminalDeviceLine::Modem() {
  if (pseudo_ || fd_ < 0) return DescriptorLine::Modem();
  int lines = 0;
  if (HungUp() || ioctl(fd_, TIOCMGET, &lines) != 0) return {};
  return {(lines & TIOCM_CAR) != 0, (lines & TIOCM_CTS) != 0, (lines & TIOCM_DSR) != 0,
          (lines & TIOCM_RNG) != 0};
}

void TerminalDeviceLine::SetModemControl(bool dtr, bool rts) {
  if (pseudo_ || fd_ < 0) {
    DescriptorLine::SetModemControl(dtr, rts);
    return;
  }
  int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  int off = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
  if (on != 0) ioctl(fd_, TIOCMBIS, &on);
  if (off != 0) ioctl(fd_, TIOCMBIC, &off);
  dtr_ = dtr;
}

}  // namespace vorlan::platform
