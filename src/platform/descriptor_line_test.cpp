/*
 * Drives the lines against real pseudo-terminals and pipes, with the test itself holding the far
 * end. A hang-up is provoked there or by lowering DTR, and then looked for in Modem().Carrier. A
 * closed far end is noticed only inside Read or Write, so one of them has to run before the
 * carrier is checked. The last test covers how a port number is turned into a line, through an
 * environment variable.
 */
#include "platform/descriptor_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace vorlan::platform {
namespace {

// Waits up to a second and reads once, so an empty result can be a timeout as well as a hang-up;
// the carrier tells which.
std::string ReadSome(HostLine& line) {
  uint8_t buf[64];
  std::size_t n = line.Read(buf, sizeof buf, 1000);
  return std::string(reinterpret_cast<char*>(buf), n);
}

// A pseudo-terminal pair; the test holds the master end as the far end.
struct Pty {
  Pty() {
    char name[256] = {};
    EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    device = name;
  }
  ~Pty() {
    if (master >= 0) close(master);
    // Held open until here so that the settings can still be read after the line has closed its
    // own descriptor.
    close(slave);
  }
  void HangUp() {
    close(master);
    master = -1;
  }
  std::string FarEndReads() {
    char buf[64];
    ssize_t n = read(master, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
  }
  int master = -1;
  int slave = -1;
  std::string device;
};

TEST(TerminalDeviceLineTest, PseudoTerminalIsRawCarriesBytesAndIsLeftAsFound) {
  Pty pty;
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  TerminalDeviceLine line(pty.device);
  std::string error;
  ASSERT_TRUE(line.Open(error)) << error;
  EXPECT_TRUE(line.IsPseudoTerminal());

  ASSERT_EQ(write(pty.master, "ab\r", 3), 3);  // no line editing: every byte at once
  EXPECT_EQ(ReadSome(line), "ab\r");
  // The explicit length keeps the NUL in the string. With output processing on, the far end would
  // typically get CR LF for the line feed.
  line.Write(std::string("x\n\0", 3));
  EXPECT_EQ(pty.FarEndReads(), std::string("x\n\0", 3)) << "no output processing";

  LineParameters params;
  params.Speed = 9600;
  params.Parity = 'E';
  line.SetLineParameters(params);
  EXPECT_EQ(line.Parameters(), params) << "recorded";
  EXPECT_TRUE(line.Modem().Carrier);

  line.Close();
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(TerminalDeviceLineTest, FarEndClosingOrDtrLowIsCarrierLost) {
  for (bool by_dtr : {false, true}) {
    SCOPED_TRACE(by_dtr ? "DTR low" : "far end closed");
    Pty pty;
    TerminalDeviceLine line(pty.device);
    std::string error;
    ASSERT_TRUE(line.Open(error)) << error;
    ASSERT_GE(line.WaitHandle(), 0);
    if (by_dtr) {
      // On a pseudo-terminal it is the change of DTR from high to low that hangs up; the RTS value
      // is ignored.
      line.SetModemControl(false, true);
    } else {
      pty.HangUp();
      EXPECT_EQ(ReadSome(line), "");
    }
    EXPECT_FALSE(line.Modem().Carrier);
    EXPECT_EQ(line.WaitHandle(), -1) << "nothing left to wait on";
    line.Write("dropped");  // no error, no wait
  }
}

TEST(TerminalDeviceLineTest, OpenFailureNamesTheDevice) {
  // The first path fails in open itself; /dev/null opens but is then turned down by the isatty
  // check.
  struct Case {
    std::string path, error;
  } cases[] = {{"/nonexistent/ttyS9", "/nonexistent/ttyS9: No such file or directory"},
               {"/dev/null", "/dev/null: not a terminal device"}};
  for (const Case& c : cases) {
    TerminalDeviceLine line(c.path);
    std::string error;
    EXPECT_FALSE(line.Open(error));
    EXPECT_EQ(error, c.error);
  }
}

// Standard input and output of a board are often pipes or a socket: the end of input, or a
// reader that has gone, is the caller hanging up.
class PipeLine : public DescriptorLine {
 public:
  PipeLine(int in, int out) {
    in_fd_ = in;
    out_fd_ = out;
  }
  bool Open(std::string&) override { return true; }
  void Close() override {}
};

TEST(DescriptorLineTest, EndOfInputAndABrokenPipeAreCarrierLost) {
  int to_door[2];
  int from_door[2];
  ASSERT_EQ(pipe(to_door), 0);
  ASSERT_EQ(pipe(from_door), 0);
  {
    PipeLine line(to_door[0], from_door[1]);
    ASSERT_EQ(write(to_door[1], "k", 1), 1);
    close(to_door[1]);
    // Read looks at POLLIN before it considers a hang-up, so waiting data is delivered even though
    // the writer has closed.
    EXPECT_EQ(ReadSome(line), "k") << "what came before the end is still read";
    EXPECT_TRUE(line.Modem().Carrier);
    EXPECT_EQ(ReadSome(line), "");
    EXPECT_FALSE(line.Modem().Carrier);
  }
  {
    // With the default action the signal would kill the test process before write could return
    // EPIPE.
    std::signal(SIGPIPE, SIG_IGN);  // as the door's start-up does
    PipeLine line(-1, from_door[1]);
    close(from_door[0]);
    line.Write("gone");  // EPIPE (SIGPIPE is ignored by the door)
    EXPECT_FALSE(line.Modem().Carrier);
  }
  close(to_door[0]);
  close(from_door[1]);
}

TEST(HostLineTest, ComPortNamesADeviceOrTheEnvironmentsChoice) {
  unsetenv("VORLAN_COM3");
  // COM ports count from 1 and ttyS devices from 0, so port 3 is ttyS2.
  EXPECT_EQ(HostLineName(3), "/dev/ttyS2");
  setenv("VORLAN_COM3", "stdio", 1);
  EXPECT_EQ(HostLineName(3), "stdio");
  EXPECT_TRUE(MakeHostLine(3)->IsStdio());
  unsetenv("VORLAN_COM3");
}

}  // namespace
}  // namespace vorlan::platform
