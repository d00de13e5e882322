// The one path of all output: the local screen and the caller's driver.
#include "doorkit/output.h"

namespace vorlan {

namespace {

std::string Csi(int16_t n, char final) { return "\x1b[" + std::to_string(n) + final; }

}  // namespace

void SendText(DoorContext& door, bool Fossil, bool Local, bool Echo, std::string_view S) {
  if (S.empty()) return;
  if (Local || Echo) door.Console.Write(S);
  if (!Local) door.Port.SendString(Fossil, S);
}

void SendLine(DoorContext& door, bool Fossil, bool Local, bool Echo, std::string_view S) {
  if (Local || Echo) {
    std::string line(S);
    line += "\r\n";
    door.Console.Write(line);
  }
  if (!Local) door.Port.SendLine(Fossil, S);
}

void SendChar(DoorContext& door, bool Fossil, bool Local, bool Echo, char Ch) {
  if (Local || Echo) door.Console.Write(std::string_view(&Ch, 1));
  if (!Local) door.Port.SendChar(Fossil, Ch);
}

char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c & ~0x20) : c; }

void UpperString(std::string& S) {
  for (char& c : S) c = UpperChar(c);
}

std::string LettersAndDigits(std::string_view S) {
  std::string kept;
  for (char c : S) {
    char u = UpperChar(c);
    if ((u >= 'A' && u <= 'Z') || (c >= '0' && c <= '9')) kept += c;
  }
  return kept;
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
