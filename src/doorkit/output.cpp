// The one path of all output: the local screen and the caller's driver.
#include "doorkit/output.h"

#include <cstring>

#include "platform/console.h"

namespace vorlan {

namespace {

constexpr char kClearScreen[] = "\x1b[2J";
constexpr char kHome[] = "\x1b[H";

std::string Csi(int16_t n, char final) {
  return "\x1b[" + std::to_string(n) + final;
}

// True when the caller's terminal needs other bytes than the door's own.
bool Translated(std::string_view S, Charset charset) {
  if (S.find(kClearScreen) != std::string_view::npos) return true;
  if (charset != Charset::Utf8) return false;
  for (char c : S) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 128 || (b >= 1 && b <= 6)) return true;
  }
  return false;
}

}  // namespace

std::string ForCallerTerminal(std::string_view S, Charset charset) {
  std::string text(S);
  for (std::size_t at = text.find(kClearScreen); at != std::string::npos;
       at = text.find(kClearScreen, at + 1)) {
    text.insert(at + std::strlen(kClearScreen), kHome);
  }
  if (charset != Charset::Utf8) return text;
  std::string out;
  out.reserve(text.size() + 8);
  platform::AppendCp437AsUtf8(text, out);
  return out;
}

void SendText(DoorContext& door, bool Fossil, bool Local, bool Echo, std::string_view S) {
  if (S.empty()) return;
  if (Local || Echo) door.Console.Write(S);
  if (Local) return;
  if (Translated(S, door.CallerCharset)) {
    door.Port.SendString(Fossil, ForCallerTerminal(S, door.CallerCharset));
  } else {
    door.Port.SendString(Fossil, S);
  }
}

void SendLine(DoorContext& door, bool Fossil, bool Local, bool Echo, std::string_view S) {
  if (Local || Echo) {
    std::string line(S);
    line += "\r\n";
    door.Console.Write(line);
  }
  if (Local) return;
  if (Translated(S, door.CallerCharset)) {
    door.Port.SendLine(Fossil, ForCallerTerminal(S, door.CallerCharset));
  } else {
    door.Port.SendLine(Fossil, S);
  }
}

void SendChar(DoorContext& door, bool Fossil, bool Local, bool Echo, char Ch) {
  const std::string_view one(&Ch, 1);
  if (Local || Echo) door.Console.Write(one);
  if (Local) return;
  if (Translated(one, door.CallerCharset)) {
    door.Port.SendString(Fossil, ForCallerTerminal(one, door.CallerCharset));
  } else {
    door.Port.SendChar(Fossil, Ch);
  }
}

char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c & ~0x20) : c;
}

void UpperString(std::string& S) {
  for (char& c : S) c = UpperChar(c);
}

void AnsiSaveCursor(DoorContext& door, bool Fossil, bool Local, bool Echo) {
  SendText(door, Fossil, Local, Echo, "\x1b[s");
}

void AnsiRestoreCursor(DoorContext& door, bool Fossil, bool Local, bool Echo) {
  SendText(door, Fossil, Local, Echo, "\x1b[u");
}

void AnsiRight(DoorContext& door, bool Fossil, bool Local, bool Echo, int16_t N) {
  SendText(door, Fossil, Local, Echo, Csi(N, 'C'));
}

void AnsiLeft(DoorContext& door, bool Fossil, bool Local, bool Echo, int16_t N) {
  SendText(door, Fossil, Local, Echo, Csi(N, 'D'));
  SendText(door, Fossil, Local, Echo, "       ");
}

void AnsiClearScreen(DoorContext& door, bool Fossil, bool Local, bool Echo) {
  SendText(door, Fossil, Local, Echo, "\x1b[2J");
}

void AnsiClearEol(DoorContext& door, bool Fossil, bool Local, bool Echo) {
  SendText(door, Fossil, Local, Echo, "\x1b[K");
}

void AnsiGotoXY(DoorContext& door, bool Fossil, bool Local, bool Echo, int16_t Row, int16_t Col) {
  SendText(door, Fossil, Local, Echo,
           "\x1b[" + std::to_string(Row) + ";" + std::to_string(Col) + "H");
}

void AnsiLineStart(DoorContext& door, bool Fossil, bool Local, bool Echo) {
  SendText(door, Fossil, Local, Echo, "\x1b[80D");
}

void AnsiDown(DoorContext& door, bool Fossil, bool Local, bool Echo, int16_t N) {
  SendText(door, Fossil, Local, Echo, Csi(N, 'B'));
}

void AnsiClearLines(DoorContext& door, bool Fossil, bool Local, bool Echo, uint8_t FirstRow,
                    uint8_t Col, uint8_t EndRow) {
  for (int r = FirstRow; r < EndRow; ++r) {
    AnsiGotoXY(door, Fossil, Local, Echo, static_cast<int16_t>(r), Col);
    AnsiClearEol(door, Fossil, Local, Echo);
  }
  AnsiGotoXY(door, Fossil, Local, Echo, FirstRow, Col);
}

}  // namespace vorlan
