// The door's line: where output goes for each route, and the exact bytes.
#include "doorkit/door_line.h"

#include <gtest/gtest.h>

#include <string>

#include "doorkit/door_context.h"
#include "support/fakes.h"

namespace vorlan::doorkit {
namespace {

using testing::TestDoor;

// The test door's line for a call through the FOSSIL or the UART driver, or
// a local one, with or without the echo to the local screen.
DoorLine Route(TestDoor& t, bool fossil, bool local, bool echo) {
  t.door.Line.UseFossil(fossil);
  t.door.Info.LocalMode = local;
  return echo ? t.door.Line : t.door.Line.WithoutEcho();
}

TEST(DoorLineTest, RoutingFollowsLocalAndEcho) {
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
    Route(t, c.fossil, c.local, c.echo).SendText("hi");
    EXPECT_EQ(t.console.output, c.screen);
    EXPECT_EQ(t.port.sent, c.line);
    for (bool f : t.port.fossil_flags) EXPECT_EQ(f, c.fossil);
  }
}

TEST(DoorLineTest, LineEndsDifferByDriver) {
  TestDoor fossil;
  Route(fossil, true, false, true).SendLine("");
  EXPECT_EQ(fossil.console.output, "\r\n");
  EXPECT_EQ(fossil.port.sent, "\r\n");

  TestDoor uart;
  Route(uart, false, false, true).SendLine("ok");
  EXPECT_EQ(uart.console.output, "ok\r\n");
  EXPECT_EQ(uart.port.sent, std::string("ok\0\r\n", 5));

  TestDoor empty;
  Route(empty, false, false, true).SendText("");
  EXPECT_EQ(empty.console.output, "");
  EXPECT_EQ(empty.port.sent, "");
}

TEST(DoorLineTest, AnsiOperationsSendTheirExactBytes) {
  TestDoor t;
  const DoorLine& d = t.door.Line;  // a local call
  auto take = [&] { return t.console.Take(); };
  d.GotoXY(0, 5);
  EXPECT_EQ(take(), "\x1b[0;5H");
  d.Right(0);
  EXPECT_EQ(take(), "\x1b[0C");
  d.Right(-3);
  EXPECT_EQ(take(), "\x1b[-3C");
  d.Left(3);
  EXPECT_EQ(take(), "\x1b[3D       ");
  d.ClearLines(5, 1, 5);
  EXPECT_EQ(take(), "\x1b[5;1H");
  d.ClearLines(9, 40, 11);
  EXPECT_EQ(take(), "\x1b[9;40H\x1b[K\x1b[10;40H\x1b[K\x1b[9;40H");
  d.SaveCursor();
  d.RestoreCursor();
  d.ClearScreen();
  d.ClearEol();
  d.LineStart();
  d.Down(5);
  EXPECT_EQ(take(), "\x1b[s\x1b[u\x1b[2J\x1b[K\x1b[80D\x1b[5B");
}

TEST(DoorLineTest, CallersTerminalGetsAHomeAfterClearScreenAndItsCharset) {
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
    const DoorLine line = Route(t, false, false, true);
    line.ClearScreen();
    line.SendText("\xc4");
    line.SendChar('\x07');
    EXPECT_EQ(t.port.sent, c.sent);
    // The local screen gets the door's own bytes; its console translates them.
    EXPECT_EQ(t.console.output, "\x1b[2J\xc4\x07");
  }
  TestDoor t;
  t.door.CallerCharset = Charset::Utf8;
  const DoorLine line = Route(t, false, false, true);
  line.SendLine("\xb3");
  line.SendChar('\x01');
  EXPECT_EQ(t.port.sent, std::string("\xe2\x94\x82\0\r\n\xe2\x98\xba", 9));
}

}  // namespace
}  // namespace vorlan::doorkit
