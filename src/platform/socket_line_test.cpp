/*
 * Exercises the telnet decoder on byte strings alone, then whole lines over socket pairs and
 * loopback connections, and finally the choice of a line's name. Each socket test holds both ends
 * in one thread: it writes at one end and reads at the other, so the amounts must be small enough
 * for the kernel's buffers. Bytes are compared exactly, because protocol bytes that leak through
 * or data that gets lost are the errors looked for.
 */
#include "platform/socket_line.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/host_line.h"

namespace vorlan::platform {
namespace {

using namespace std::string_literals;

std::string Decoded(TelnetDecoder& d, std::string bytes) {
  std::size_t n = d.Decode(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes.substr(0, n);
}

// Each case lists the chunks as separate reads would deliver them. In the subnegotiation case, 255
// 255 stays inside it and only 255 240 ends it, which leaves just "q".
TEST(TelnetTest, CommandsAreSkippedAlsoWhenSplitBetweenReads) {
  struct Case {
    // Literals that contain a NUL carry the s suffix, since building a string from a plain char
    // pointer would stop at that byte.
    std::vector<std::string> reads;
    std::string data;
  } cases[] = {
      {{"ab\xff\xff"
        "c"},
       "ab\xff"
       "c"},  // IAC IAC is one 255
      {{"a\xff\xfb\x01"
        "b\xff\xfd\x03"},
       "ab"},  // WILL ECHO, DO SGA
      {{"a\xff", "\xfe",
        "\x18"
        "b"},
       "ab"},  // DONT split over three reads
      {{"\xff\xfa\x18\x00xterm\xff\xff\xff\xf0"
        "q"s},
       "q"},  // terminal-type subnegotiation
      {{"\xff\xf1"
        "y\xff\xf9"},
       "y"},  // NOP and GA
      {{"\r\x00"
        "n\r\n"s},
       "\rn\r\n"},  // CR NUL is a bare Enter
      {{"\r", std::string(1, '\0') + "z"}, "\rz"},
  };
  for (const Case& c : cases) {
    // One decoder serves all chunks of a case, so its state must survive between calls; a new one
    // for each case keeps them independent.
    TelnetDecoder d;
    std::string data;
    for (const std::string& r : c.reads) data += Decoded(d, r);
    EXPECT_EQ(data, c.data) << testing::PrintToString(c.reads);
  }
  EXPECT_EQ(TelnetEncode("a\xff"
                         "b"),
            "a\xff\xff"
            "b");
}

// Gives up after 20 reads of 100 ms each, about two seconds, so lost data shows up as a short
// result instead of a hang. A read may also answer 0 because it held only protocol bytes.
std::string ReadAll(HostLine& line, std::size_t want) {
  std::string got;
  uint8_t buf[64];
  for (int tries = 0; got.size() < want && tries < 20; ++tries) {
    std::size_t n = line.Read(buf, sizeof buf, 100);
    got.append(reinterpret_cast<char*>(buf), n);
  }
  return got;
}

// Blocks until the wanted count has arrived or the far end closes, so asking for more than was
// sent would hang the test.
std::string Receive(int fd, std::size_t want) {
  std::string got;
  char buf[64];
  while (got.size() < want) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(InheritedSocketTest, TelnetBothWaysAndCarrierIsTheConnection) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  std::unique_ptr<HostLine> line = MakeSocketLine("socket:" + std::to_string(pair[0]));
  ASSERT_NE(line, nullptr);
  std::string error;
  ASSERT_TRUE(line->Open(error)) << error;
  EXPECT_EQ(line->WaitHandle(), pair[0]);

  line->Write("hi\xff");
  EXPECT_EQ(Receive(pair[1], 4), "hi\xff\xff");
  ASSERT_EQ(::write(pair[1],
                    "k\xff\xfb\x01"
                    "\xff\xff",
                    6),
            6);
  // Of the six bytes sent, the three of the WILL command vanish and the doubled 255 becomes one,
  // leaving two.
  EXPECT_EQ(ReadAll(*line, 2), "k\xff");
  EXPECT_TRUE(line->Modem().Carrier);

  ::close(pair[1]);
  EXPECT_EQ(ReadAll(*line, 1), "");
  EXPECT_FALSE(line->Modem().Carrier);
  line->Close();  // the board's socket is left to the board
  ::close(pair[0]);
}

TEST(InheritedSocketTest, ADescriptorThatIsNoSocketIsRefused) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // A pipe is an open descriptor but no socket; the empty and the negative number both parse to
  // -1. All three must give the same message.
  for (const std::string& name : {"socket:" + std::to_string(pipe_fds[0]), std::string("socket:"),
                                  std::string("socket:-1")}) {
    std::string error;
    EXPECT_FALSE(MakeSocketLine(name)->Open(error)) << name;
    EXPECT_NE(error.find("which the door did not inherit"), std::string::npos) << error;
  }
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

// A board listening for its door on a loopback port.
struct Listener {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  Listener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(listen(fd, 1), 0);
    socklen_t len = sizeof a;
    // Binding to port 0 lets the kernel pick a free port, which has to be read back before a
    // client can be told of it.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd); }
};

// Only a connected stream socket may be taken for the caller's line: a board's
// log socket, a listener or a pipe that happens to sit at the handle must not.
TEST(InheritedSocketTest, OnlyAConnectedStreamSocketCountsAsTheCallersLine) {
  int stream[2];
  int datagram[2];
  int pipe_fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, stream), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, datagram), 0);
  ASSERT_EQ(pipe(pipe_fds), 0);
  Listener listening;
  EXPECT_TRUE(IsConnectedStreamSocket(stream[0]));
  EXPECT_FALSE(IsConnectedStreamSocket(datagram[0]));
  EXPECT_FALSE(IsConnectedStreamSocket(listening.fd));
  EXPECT_FALSE(IsConnectedStreamSocket(pipe_fds[0]));
  EXPECT_FALSE(IsConnectedStreamSocket(-1));
  for (int fd : {stream[0], stream[1], datagram[0], datagram[1], pipe_fds[0], pipe_fds[1]}) {
    ::close(fd);
  }
  // The number is still the old one but no longer refers to an open file, so fstat fails.
  EXPECT_FALSE(IsConnectedStreamSocket(stream[0])) << "a closed descriptor";
}

TEST(TcpLineTest, ConnectsOutPlainOrTelnet) {
  for (bool telnet : {false, true}) {
    SCOPED_TRACE(telnet ? "telnet" : "plain");
    Listener board;
    std::unique_ptr<HostLine> line =
        MakeSocketLine("tcp:127.0.0.1:" + std::to_string(board.port) + (telnet ? ",telnet" : ""));
    std::string error;
    ASSERT_TRUE(line->Open(error)) << error;
    // Open can finish before this call because the kernel completes the handshake for a listening
    // socket; that is why one thread is enough.
    int peer = accept(board.fd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    line->Write("\xff");
    EXPECT_EQ(Receive(peer, telnet ? 2 : 1), telnet ? "\xff\xff" : "\xff");
    // 255 241 is a two-byte telnet command: the telnet line drops it and delivers one byte, the
    // plain line delivers all three.
    ASSERT_EQ(::write(peer, "a\xff\xf1", 3), 3);
    EXPECT_EQ(ReadAll(*line, telnet ? 1 : 3), telnet ? "a" : "a\xff\xf1");
    ::close(peer);
    EXPECT_EQ(ReadAll(*line, 1), "");
    EXPECT_FALSE(line->Modem().Carrier);
    line->Close();
  }
}

TEST(TcpLineTest, RefusedConnectionsAndBadNamesSayWhy) {
  int port = 0;
  { port = Listener().port; }  // closed again: nobody listens there
  struct Case {
    std::string name;
    std::string why;
  } cases[] = {
      {"tcp:127.0.0.1:" + std::to_string(port), "cannot connect to 127.0.0.1:"},
      {"tcp:bbs.example", "names no HOST:PORT"},
      {"tcp::23", "names no HOST:PORT"},
      {"tcp:localhost:23,ssh", "the only suffix is ,telnet"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(MakeSocketLine(c.name)->Open(error)) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  // Null, unlike a line that fails to open, tells the caller that the name is of another kind.
  EXPECT_EQ(MakeSocketLine("/dev/ttyS0"), nullptr);
}

TEST(HostLineNameTest, TheDoorsChoiceWinsOverTheEnvironment) {
  setenv("VORLAN_COM2", "/dev/ttyUSB0", 1);
  EXPECT_EQ(HostLineName(2), "/dev/ttyUSB0");
  SetHostLineName(2, "tcp:localhost:2323");
  EXPECT_EQ(HostLineName(2), "tcp:localhost:2323");
  // An empty name withdraws the choice, so the environment variable counts again.
  SetHostLineName(2, "");
  EXPECT_EQ(HostLineName(2), "/dev/ttyUSB0");
  unsetenv("VORLAN_COM2");
}

}  // namespace
}  // namespace vorlan::platform
