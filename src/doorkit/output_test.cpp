#include <gtest/gtest.h>

#include "doorkit/output.h"
#include "support/fakes.h"

namespace vorlan {
namespace {

using testing::TestDoor;

TEST(OutputTest, RoutingFollowsLocalAndEcho) {
  struct Case {
    bool fossil, local, echo;
    const char* screen;
    const char* line;
  } cases[] = {
      {false, true, false, "hi", ""},  // local mode shows locally whatever Echo says
      {false, true, true, "hi", ""},
      {false, false, false, "", "hi"},
      {true, false, true, "hi", "hi"},
  };
  for (const auto& c : cases) {
    TestDoor t;
    SendText(t.door, c.fossil, c.local, c.echo, "hi");
    EXPECT_EQ(t.console.output, c.screen);
    EXPECT_EQ(t.port.sent, c.line);
    for (bool f : t.port.fossil_flags) EXPECT_EQ(f, c.fossil);
  }
}

TEST(OutputTest, LineEndsDifferByDriver) {
  TestDoor fossil;
  SendLine(fossil.door, true, false, true, "");
  EXPECT_EQ(fossil.console.output, "\r\n");
  EXPECT_EQ(fossil.port.sent, "\r\n");

  TestDoor uart;
  SendLine(uart.door, false, false, true, "ok");
  EXPECT_EQ(uart.console.output, "ok\r\n");
  EXPECT_EQ(uart.port.sent, std::string("ok\0\r\n", 5));

  TestDoor empty;
  SendText(empty.door, false, false, true, "");
  EXPECT_EQ(empty.console.output, "");
  EXPECT_EQ(empty.port.sent, "");
}

TEST(OutputTest, AnsiOperationsSendTheirExactBytes) {
  TestDoor t;
  auto& d = t.door;
  auto take = [&] { return t.console.Take(); };
  AnsiGotoXY(d, false, true, true, 0, 5);
  EXPECT_EQ(take(), "\x1b[0;5H");
  AnsiRight(d, false, true, true, 0);
  EXPECT_EQ(take(), "\x1b[0C");
  AnsiRight(d, false, true, true, -3);
  EXPECT_EQ(take(), "\x1b[-3C");
  AnsiLeft(d, false, true, true, 3);
  EXPECT_EQ(take(), "\x1b[3D       ");
  AnsiClearLines(d, false, true, true, 5, 1, 5);
  EXPECT_EQ(take(), "\x1b[5;1H");
  AnsiClearLines(d, false, true, true, 9, 40, 11);
  EXPECT_EQ(take(), "\x1b[9;40H\x1b[K\x1b[10;40H\x1b[K\x1b[9;40H");
  AnsiSaveCursor(d, false, true, true);
  AnsiRestoreCursor(d, false, true, true);
  AnsiClearScreen(d, false, true, true);
  AnsiClearEol(d, false, true, true);
  AnsiLineStart(d, false, true, true);
  AnsiDown(d, false, true, true, 5);
  EXPECT_EQ(take(), "\x1b[s\x1b[u\x1b[2J\x1b[K\x1b[80D\x1b[5B");
}

TEST(OutputTest, CallersTerminalGetsAHomeAfterClearScreenAndItsCharset) {
  struct Case {
    Charset charset;
    std::string sent;
  } cases[] = {
      {Charset::Cp437, "\x1b[2J\x1b[H\xc4\x07"},
      {Charset::Utf8, "\x1b[2J\x1b[H\xe2\x94\x80\x07"},
  };
  for (const Case& c : cases) {
    TestDoor t;
    t.door.CallerCharset = c.charset;
    AnsiClearScreen(t.door, false, false, true);
    SendText(t.door, false, false, true, "\xc4");
    SendChar(t.door, false, false, true, '\x07');
    EXPECT_EQ(t.port.sent, c.sent);
    // The local screen gets the door's own bytes; its console translates them.
    EXPECT_EQ(t.console.output, "\x1b[2J\xc4\x07");
  }
  TestDoor t;
  t.door.CallerCharset = Charset::Utf8;
  SendLine(t.door, false, false, true, "\xb3");
  SendChar(t.door, false, false, true, '\x01');
  EXPECT_EQ(t.port.sent, std::string("\xe2\x94\x82\0\r\n\xe2\x98\xba", 9));
}

TEST(OutputTest, UpperStringChangesOnlyAsciiLetters) {
  std::string s = "abc{xyz@\x82Z";
  UpperString(s);
  EXPECT_EQ(s, "ABC{XYZ@\x82Z");
}

}  // namespace
}  // namespace vorlan
