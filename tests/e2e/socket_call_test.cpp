// Callers on sockets, as Linux boards hand them to their doors: a DOOR32.SYS that names a socket
// the door inherits (telnet), a board that listens for its door (VORLAN_COM<n>=tcp:..., or
// --connect), and the board's standard-I/O mode started with the options of today's boards.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "caller_terminal.h"
#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

// A DOOR32.SYS: comm type, handle, speed, board, record, real name, alias, security, minutes,
// emulation (1: ANSI), node.
std::string Door32(const std::string& type, const std::string& handle) {
  return type + "\r\n" + handle + "\r\n38400\r\nThe Gallows BBS\r\n1\r\nJane Doe\r\nHangwoman\r\n" +
         "100\r\n40\r\n1\r\n3\r\n";
}

// A board listening on a loopback port for its door to connect.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      ADD_FAILURE() << "no loopback listener";
    }
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { close(fd_); }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // The door's connection, once it has made it; -1 before.
  int Accept() { return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class SocketCall : public DoorTest {
 protected:
  ~SocketCall() override { door.reset(); }

  // Pumps both sides of the call while either waits.
  void Join(DoorProcess& d) {
    d.also_pump = [this] { caller->Poll(); };
    caller->also_pump = [&d] { d.Poll(); };
  }

  // The menu reaches the caller, the sysop sees the caller's alias, and the caller's Q ends the
  // call with telnet commands around it skipped.
  void PlayAndQuit(DoorProcess& d, const std::string& quit) {
    ASSERT_TRUE(caller->WaitForText("[Q]uit"));
    EXPECT_EQ(caller->RawOutput().find("F1=Close door"), std::string::npos);
    caller->Type(quit);
    EXPECT_EQ(d.WaitForExit(), 0);
    EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
  }

  std::unique_ptr<CallerTerminal> caller;
};

TEST_F(SocketCall, Door32SocketIsTheCallersLineWithTelnet) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  fcntl(pair[1], F_SETFD, FD_CLOEXEC);  // only the door's end goes to the door
  config.Line(1) = "DOOR32.SYS";
  inst.WriteConfig(config);
  inst.WriteFile("DOOR32.SYS", Door32("2", std::to_string(pair[0])));
  DoorProcess& d = StartAsIs(StillClock());
  close(pair[0]);
  caller = std::make_unique<CallerTerminal>(pair[1]);
  Join(d);
  ASSERT_TRUE(d.WaitForText("HANGWOMAN"));
  EXPECT_EQ(d.Text(kStatusRow, 70, 11), "38400 Baud ");
  using namespace std::string_literals;
  PlayAndQuit(d, "\xff\xfb\x18\xff\xfa\x18\x00xterm\xff\xf0q"s);
}

// One board on Linux always writes comm type 0 and still hands down the caller's socket on
// line 2: the door plays over that socket and says so in the call log; --local keeps it local.
class CommTypeZero : public SocketCall, public ::testing::WithParamInterface<bool> {};

TEST_P(CommTypeZero, SocketOnLineTwoIsTheCallersLineUnlessLocalIsGiven) {
  const bool local = GetParam();
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  fcntl(pair[1], F_SETFD, FD_CLOEXEC);
  config.Line(1) = "DOOR32.SYS";
  inst.WriteConfig(config);
  inst.WriteFile("DOOR32.SYS", Door32("0", std::to_string(pair[0])));
  DoorOptions options = StillClock();
  if (local) options.args = {"--local"};
  DoorProcess& d = StartAsIs(options);
  close(pair[0]);
  caller = std::make_unique<CallerTerminal>(pair[1]);
  Join(d);
  if (local) {
    ASSERT_TRUE(d.WaitForText("[Q]uit"));
    caller->Settle(200ms);
    EXPECT_EQ(caller->RawOutput(), "") << "a local call sends nothing to the socket";
    d.Type("q");
    EXPECT_EQ(d.WaitForExit(), 0);
  } else {
    ASSERT_TRUE(d.WaitForText("HANGWOMAN"));
    PlayAndQuit(d, "q");
  }
  std::string line;
  std::getline(std::ifstream(inst.Dir() / "vorlan.log", std::ios::binary), line);
  const std::string note = " | DOOR32.SYS comm type 0: socket " + std::to_string(pair[0]);
  EXPECT_EQ(line.find(note) != std::string::npos, !local) << line;
}

INSTANTIATE_TEST_SUITE_P(Door32, CommTypeZero, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "LocalOption" : "Socket"; });

struct Connection {
  const char* name;
  bool by_option;  // --connect, else VORLAN_COM1=tcp:...
  bool telnet;
};

void PrintTo(const Connection& c, std::ostream* out) {
  *out << c.name;
}

class ConnectOut : public SocketCall, public ::testing::WithParamInterface<Connection> {};

TEST_P(ConnectOut, DoorConnectsToTheListeningBoard) {
  Listener board;
  const std::string address = board.Address() + (GetParam().telnet ? ",telnet" : "");
  DoorOptions options = StillClock();
  if (GetParam().by_option) {
    // The board passes the port; its DOOR32.SYS then names no socket.
    inst.WriteConfig(config);
    inst.WriteFile("door32.sys", Door32("2", "-1"));
    options.args = {"--connect", address, "--drop-file", "door32.sys"};
  } else {
    drop.port = "COM1";
    drop.speed = "38400 BAUD,N,8,1";
    inst.WriteConfig(config);
    inst.WriteDropFile(drop);
    options.env.emplace_back("VORLAN_COM1", "tcp:" + address);
  }
  DoorProcess& d = StartAsIs(options);
  int line = -1;
  ASSERT_TRUE(d.WaitUntil([&] { return (line = board.Accept()) >= 0; }, 5s, "connection"));
  caller = std::make_unique<CallerTerminal>(line);
  Join(d);
  PlayAndQuit(d, GetParam().telnet ? "\xff\xfd\x01q" : "q");
}

INSTANTIATE_TEST_SUITE_P(Tcp, ConnectOut,
                         ::testing::Values(Connection{"ComMappingTelnet", false, true},
                                           Connection{"ConnectOptionPlain", true, false}));

TEST_F(SocketCall, Door32WithoutASocketSaysWhatToPass) {
  config.Line(1) = "DOOR32.SYS";
  inst.WriteConfig(config);
  inst.WriteFile("DOOR32.SYS", Door32("2", "-1"));
  DoorProcess& d = StartAsIs(StillClock());
  EXPECT_TRUE(d.WaitForText("DOOR32.SYS names no socket (handle -1)"));
  EXPECT_EQ(d.WaitForExit(), 0);
  // The sysop's mistake, told as one on the screen and in the call log.
  EXPECT_TRUE(d.WaitForText("Configuration error: door closed."));
  std::ifstream log(inst.Dir() / "vorlan.log", std::ios::binary);
  std::string line;
  std::getline(log, line);
  EXPECT_NE(line.find(" | configuration: DOOR32.SYS names no socket (handle -1): "),
            std::string::npos)
      << line;
}

// vorlan --stdio --node 3 --drop-file DIR/door32.sys, as a board of today starts it: the
// door's terminal is the caller's, whatever the drop file says of the line.
TEST_F(SocketCall, StdioNodeAndDropFileOptionsServeTheCaller) {
  inst.WriteConfig(config);
  std::filesystem::create_directory(inst.Dir() / "node3");
  inst.WriteFile("node3/door32.sys", Door32("2", "-1"));
  DoorOptions options = StillClock();
  options.args = {"--stdio", "--node", "3", "--drop-file",
                  (inst.Dir() / "node3/door32.sys").string()};
  DoorProcess& d = StartAsIs(options);
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  EXPECT_EQ(d.RawOutput().find("Baud"), std::string::npos)
      << "no status line on the caller's screen";
  d.Type("q");
  EXPECT_EQ(d.WaitForExit(), 0);
  EXPECT_TRUE(SameTerminalSettings(d.TermiosBefore(), d.TermiosAfter()));
}

}  // namespace
}  // namespace vorlan::e2e
