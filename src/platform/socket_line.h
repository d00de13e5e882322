// Host lines on TCP sockets: a connection the door makes to a board that
// listens for its door ("tcp:HOST:PORT", plain or with ",telnet"), and a
// socket the board hands down already connected (DOOR32.SYS comm type 2,
// always telnet).
//
// On a telnet line the door speaks the network virtual terminal as far as a
// door must: IAC IAC is one 255 byte both ways; every other command, option
// negotiation and subnegotiation is skipped when reading; CR NUL, a bare
// Enter, reads as CR. The board has negotiated the session before the door
// starts, so the door sends no negotiation of its own. Carrier is the
// connection: the line hangs up when the far end closes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/descriptor_line.h"

namespace vorlan::platform {

// The telnet reading state, kept across reads: a command may be split
// between two of them.
class TelnetDecoder {
 public:
  // Removes the protocol from the `n` bytes at `buf` in place; answers how
  // many data bytes are left.
  std::size_t Decode(uint8_t* buf, std::size_t n);

 private:
  enum class State { Data, Command, Option, Sub, SubCommand, AfterCr };
  State state_ = State::Data;
};

// The bytes as a telnet line sends them: each 255 doubled.
std::string TelnetEncode(std::string_view bytes);

class SocketLine : public DescriptorLine {
 public:
  std::size_t Read(uint8_t* buf, std::size_t max, int timeout_ms) override;
  void Write(std::string_view bytes) override;

 protected:
  explicit SocketLine(bool telnet) : telnet_(telnet) {}

 private:
  bool telnet_;
  TelnetDecoder decoder_;
};

// A socket inherited from the board, by descriptor. The board owns it: it is
// left open at Close.
class InheritedSocketLine : public SocketLine {
 public:
  explicit InheritedSocketLine(int fd) : SocketLine(true), fd_(fd) {}
  bool Open(std::string& error) override;
  void Close() override {}

 private:
  int fd_;
};

// A connection the door makes to HOST:PORT.
class TcpLine : public SocketLine {
 public:
  TcpLine(std::string host, std::string port, bool telnet)
      : SocketLine(telnet), host_(std::move(host)), port_(std::move(port)) {}
  ~TcpLine() override;
  TcpLine(const TcpLine&) = delete;
  TcpLine& operator=(const TcpLine&) = delete;
  bool Open(std::string& error) override;
  void Close() override;

 private:
  std::string host_;
  std::string port_;
  int fd_ = -1;
};

// True when `fd` is an open, connected stream socket: what a board hands
// down as the caller's line.
bool IsConnectedStreamSocket(int fd);

// The line a host-line name of the socket kinds names, or null when the name
// is of another kind: "tcp:HOST:PORT", "tcp:HOST:PORT,telnet" (HOST may be
// an IPv6 address in brackets) and "socket:FD". A tcp: name that gives no
// host and port answers a line that fails to open, saying why.
std::unique_ptr<HostLine> MakeSocketLine(std::string_view name);

}  // namespace vorlan::platform
