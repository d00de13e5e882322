// TCP and telnet host lines.
#include "platform/socket_line.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace vorlan::platform {

namespace {

// Turns a line name into a host line object and carries bytes over its socket. MakeSocketLine only
// parses; sockets are touched in Open, which sets the descriptors that the DescriptorLine base
// reads and writes. With telnet on, incoming bytes pass through the decoder, which keeps its state
// from one read to the next, and outgoing bytes have each 255 doubled. Names that cannot be used
// still give an object, whose Open fails with the reason.
constexpr uint8_t kIac = 255;
constexpr uint8_t kSb = 250;
constexpr uint8_t kSe = 240;
constexpr uint8_t kWill = 251;  // WILL, WONT, DO, DONT: 251 to 254, each with an option byte
constexpr uint8_t kCr = 13;
constexpr int kConnectTimeoutMs = 10000;

// A line that cannot be opened, for a name that cannot name one.
class BadLine : public HostLine {
 public:
  explicit BadLine(std::string why) : why_(std::move(why)) {}
  bool Open(std::string& error) override {
    error = why_;
    return false;
  }
  void Close() override {}
  std::size_t Read(uint8_t*, std::size_t, int) override { return 0; }
  void Write(std::string_view) override {}
  ModemStatus Modem() override { return {}; }
  void SetModemControl(bool, bool) override {}
  void SetLineParameters(const LineParameters&) override {}
  LineParameters Parameters() const override { return {}; }
  int WaitHandle() const override { return -1; }

 private:
  std::string why_;
};

}  // namespace

// Compacts in place: the write position never passes the read position, so no second buffer is
// needed. The answer can be 0 although bytes arrived, when they were all protocol.
std::size_t TelnetDecoder::Decode(uint8_t* buf, std::size_t n) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t b = buf[i];
    switch (state_) {
      // The CR was already handed on when it was read, so only a following NUL is dropped.
      // Anything else is handled as ordinary data: CR LF keeps both bytes, and CR followed by 255
      // starts a command.
      case State::AfterCr:
        state_ = State::Data;
        if (b == 0) break;  // CR NUL is a bare CR
        [[fallthrough]];
      case State::Data:
        if (b == kIac) {
          state_ = State::Command;
        } else {
          buf[kept++] = b;
          if (b == kCr) state_ = State::AfterCr;
        }
        break;
      case State::Command:
        if (b == kIac) {
          buf[kept++] = kIac;
          state_ = State::Data;
        } else if (b == kSb) {
          state_ = State::Sub;
        } else if (b >= kWill) {
          state_ = State::Option;
        } else {
          state_ = State::Data;  // a two-byte command: NOP, GA, AYT, ...
        }
        break;
      case State::Option:
        state_ = State::Data;
        break;
      case State::Sub:
        if (b == kIac) state_ = State::SubCommand;
        break;
      case State::SubCommand:
        state_ = b == kSe ? State::Data : State::Sub;  // IAC IAC inside stays in the subnegotiation
        break;
    }
  }
  return kept;
}

std::string TelnetEncode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    out += c;
    if (static_cast<uint8_t>(c) == kIac) out += c;
  }
  return out;
}

std::size_t SocketLine::Read(uint8_t* buf, std::size_t max, int timeout_ms) {
  std::size_t n = DescriptorLine::Read(buf, max, timeout_ms);
  return telnet_ ? decoder_.Decode(buf, n) : n;
}

void SocketLine::Write(std::string_view bytes) {
  if (telnet_) {
    DescriptorLine::Write(TelnetEncode(bytes));
  } else {
    DescriptorLine::Write(bytes);
  }
}

// Asking for the socket type serves as a probe: it fails for a closed descriptor and for one that
// is not a socket. The type itself is not examined here.
bool InheritedSocketLine::Open(std::string& error) {
  int type = 0;
  socklen_t length = sizeof type;
  if (fd_ < 0 || getsockopt(fd_, SOL_SOCKET, SO_TYPE, &type, &length) != 0) {
    error = "the drop file names socket " + std::to_string(fd_) +
            ", which the door did not inherit from the board";
    return false;
  }
  in_fd_ = fd_;
  out_fd_ = fd_;
  return true;
}

bool IsConnectedStreamSocket(int fd) {
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
  int type = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return false;
  sockaddr_storage peer{};
  socklen_t peer_length = sizeof peer;
  // A listening socket passes the checks above but has no peer, so this call is what rules it out.
  return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) == 0;
}

TcpLine::~TcpLine() {
  Close();
}

// Tries the resolved addresses in order until one connects, and reports the reason of the last one
// that failed. The time limit applies to each address, so a host with several silent ones can take
// a multiple of it.
bool TcpLine::Open(std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string where = host_ + ":" + port_;
  if (int r = getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found); r != 0) {
    error = "cannot find " + where + ": " + gai_strerror(r);
    return false;
  }
  std::string why = "no address";
  for (addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      why = std::strerror(errno);
      continue;
    }
    int r = connect(fd, a->ai_addr, a->ai_addrlen);
    if (r != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      // Stands as the reason if poll runs out of time; otherwise SO_ERROR replaces it with the
      // outcome of the connect, 0 for success.
      int err = ETIMEDOUT;
      if (poll(&p, 1, kConnectTimeoutMs) > 0) {
        socklen_t length = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length);
      }
      r = err == 0 ? 0 : -1;
      // The failure branch below takes its text from errno, which a connect finished in the
      // background does not set.
      errno = err;
    }
    if (r != 0) {
      why = std::strerror(errno);
      ::close(fd);
      continue;
    }
    fd_ = fd;
  }
  freeaddrinfo(found);
  if (fd_ < 0) {
    error = "cannot connect to " + where + ": " + why;
    return false;
  }
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // keys and echoes go at once
  in_fd_ = fd_;
  out_fd_ = fd_;
  return true;
}

void TcpLine::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  in_fd_ = -1;
  out_fd_ = -1;
}

std::unique_ptr<HostLine> MakeSocketLine(std::string_view name) {
  if (name.rfind("socket:", 0) == 0) {
    std::string_view digits = name.substr(7);
    // Nine digits at most keep the value within an int. One bad character turns it to -1 and it
    // stays there, so "12" gives 12 while "1x2" gives -1, which Open then refuses.
    int fd = digits.empty() || digits.size() > 9 ? -1 : 0;
    for (char c : digits) fd = (c >= '0' && c <= '9' && fd >= 0) ? fd * 10 + (c - '0') : -1;
    return std::make_unique<InheritedSocketLine>(fd);
  }
  if (name.rfind("tcp:", 0) != 0) return nullptr;
  std::string_view rest = name.substr(4);
  bool telnet = false;
  if (std::size_t comma = rest.rfind(','); comma != std::string_view::npos) {
    if (rest.substr(comma + 1) != "telnet") {
      return std::make_unique<BadLine>(std::string(name) + ": the only suffix is ,telnet");
    }
    telnet = true;
    rest = rest.substr(0, comma);
  }
  // The last colon separates the port, so "[::1]:23" splits into "[::1]" and "23", and the
  // brackets are then removed for the address lookup.
  std::size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == rest.size()) {
    return std::make_unique<BadLine>(std::string(name) + " names no HOST:PORT");
  }
  std::string host(rest.substr(0, colon));
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return std::make_unique<TcpLine>(host, std::string(rest.substr(colon + 1)), telnet);
}

}  // namespace vorlan::platform
