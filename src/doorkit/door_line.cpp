// The one path of all output: the local screen and the caller's driver.
#include "doorkit/door_line.h"

#include <string>

#include "doorkit/door_context.h"
#include "platform/console.h"

namespace vorlan::doorkit {

namespace {

// Sends output to the local console, the caller's port or both, as the route's flags and the
// call's local mode decide. Cursor operations only build ANSI sequences and hand them to SendText,
// so routing and translation stay in the Send methods. Routes share one context by reference, so a
// change of LocalMode or CallerCharset reaches routes already made, while the FOSSIL flag is
// copied when a route is made.
constexpr char kClearScreen[] = "\x1b[2J";

std::string Csi(int16_t n, char final) {
  return "\x1b[" + std::to_string(n) + final;
}

}  // namespace

DoorLine DoorLine::LocalScreen() const {
  return DoorLine(door_, fossil_, true, true);
}

// Keeps local_only_, so a local-screen route still shows its text: Local() outweighs the missing
// echo.
DoorLine DoorLine::WithoutEcho() const {
  return DoorLine(door_, fossil_, local_only_, false);
}

bool DoorLine::Local() const {
  return local_only_ || door_.Info.LocalMode;
}

void DoorLine::SendText(std::string_view s) const {
  if (s.empty()) return;
  const bool local = Local();
  if (local || echo_) door_.Console.Write(s);
  if (local) return;
  // Must outlive the send, because the view from CallerBytes may point into it.
  std::string buffer;
  door_.Port.SendString(ThroughFossil(), CallerBytes(s, buffer));
}

void DoorLine::SendLine(std::string_view s) const {
  const bool local = Local();
  if (local || echo_) {
    std::string line(s);
    line += "\r\n";
    door_.Console.Write(line);
  }
  if (local) return;
  std::string buffer;
  // Passed without a line end: the driver adds its own, which differs between FOSSIL and UART.
  door_.Port.SendLine(ThroughFossil(), CallerBytes(s, buffer));
}

void DoorLine::SendChar(char c) const {
  const std::string_view one(&c, 1);
  const bool local = Local();
  if (local || echo_) door_.Console.Write(one);
  if (local) return;
  std::string buffer;
  const std::string_view bytes = CallerBytes(one, buffer);
  // One character can become several bytes: 0xC4 turns into three in UTF-8 and then has to go out
  // as a string.
  if (bytes.size() == 1) {
    door_.Port.SendChar(ThroughFossil(), c);
  } else {
    door_.Port.SendString(ThroughFossil(), bytes);
  }
}

std::string_view DoorLine::CallerBytes(std::string_view s, std::string& buffer) const {
  const bool utf8 = door_.CallerCharset == Charset::Utf8;
  if (!platform::TerminalNeedsOtherBytes(s, utf8)) return s;
  buffer = platform::ForTerminal(s, utf8);
  return buffer;
}

void DoorLine::SaveCursor() const {
  SendText("\x1b[s");
}

void DoorLine::RestoreCursor() const {
  SendText("\x1b[u");
}

void DoorLine::Right(int16_t n) const {
  SendText(Csi(n, 'C'));
}

void DoorLine::Left(int16_t n) const {
  SendText(Csi(n, 'D'));
  SendText("       ");
}

void DoorLine::ClearScreen() const {
  SendText(kClearScreen);
}

void DoorLine::ClearEol() const {
  SendText("\x1b[K");
}

void DoorLine::GotoXY(int16_t row, int16_t col) const {
  SendText("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H");
}

void DoorLine::LineStart() const {
  SendText("\x1b[80D");
}

void DoorLine::Down(int16_t n) const {
  SendText(Csi(n, 'B'));
}

void DoorLine::ClearLines(uint8_t first_row, uint8_t col, uint8_t end_row) const {
  // With end_row equal to first_row nothing is cleared and only the cursor moves.
  for (int r = first_row; r < end_row; ++r) {
    GotoXY(static_cast<int16_t>(r), col);
    ClearEol();
  }
  GotoXY(first_row, col);
}

}  // namespace vorlan::doorkit
