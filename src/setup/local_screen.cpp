// The setup utility's screen and keyboard over the local console.
#include "setup/local_screen.h"

#include <string>

#include "doorkit/keys.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"

namespace vorlan::setup {

namespace {

// PC colour numbers 0-7 in ANSI colour order.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int Attribute(const LocalScreen& s) {
  return s.TextColour | (s.Background << 8);
}

// Sets the terminal to the current colours when it is not already.
void ApplyColours(LocalScreen& s, std::string& out) {
  if (s.ShownAttribute == Attribute(s)) return;
  out += AnsiColours(s.TextColour, s.Background);
  s.ShownAttribute = Attribute(s);
}

void NextRow(LocalScreen& s) {
  if (s.Row < kScreenRows) ++s.Row;  // at the bottom the screen scrolls
}

}  // namespace

std::string AnsiColours(uint8_t text_colour, uint8_t background) {
  std::string out = "\x1b[0;";
  int fg = text_colour & 0x0F;
  if (fg >= 8) out += "1;";
  if ((text_colour & kBlink) != 0) out += "5;";
  out += std::to_string((fg >= 8 ? 90 : 30) + kPcToAnsi[fg & 7]);
  out += ";";
  out += std::to_string(40 + kPcToAnsi[background & 7]);
  out += "m";
  return out;
}

void ShowText(LocalScreen& s, std::string_view text) {
  if (text.empty()) return;
  std::string out;
  ApplyColours(s, out);
  for (char c : text) {
    auto b = static_cast<uint8_t>(c);
    switch (b) {
      case 7:
        out += c;
        continue;
      case 8:
        if (s.Col > 1) --s.Col;
        out += c;
        continue;
      case 10:
        NextRow(s);
        out += c;
        continue;
      case 13:
        s.Col = 1;
        out += c;
        continue;
      default:
        break;
    }
    // Bytes 1 to 6 are the PC's face and suit glyphs, shown as such.
    bool control = (b < 32 && (b == 0 || b > 6)) || b == 127;
    out += control ? '?' : c;
    if (++s.Col > kScreenCols) {
      // The PC moves on to the next row at once; a terminal waits at the
      // margin, so the move is made explicit.
      out += "\r\n";
      s.Col = 1;
      NextRow(s);
    }
  }
  s.Console.Write(out);
}

void ShowLineEnd(LocalScreen& s) {
  ShowText(s, "\r\n");
}

void ClearScreen(LocalScreen& s) {
  std::string out;
  ApplyColours(s, out);
  out += "\x1b[2J\x1b[H";
  s.Row = 1;
  s.Col = 1;
  s.Console.Write(out);
}

void ClearToRowEnd(LocalScreen& s) {
  std::string out;
  ApplyColours(s, out);
  out += "\x1b[K";
  s.Console.Write(out);
}

void GotoRowCol(LocalScreen& s, int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  s.Row = row;
  s.Col = col;
  s.Console.Write("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H");
}

void CursorRight(LocalScreen& s, int n) {
  GotoRowCol(s, s.Row, s.Col + n);
}
void CursorLeft(LocalScreen& s, int n) {
  GotoRowCol(s, s.Row, s.Col - n);
}
void CursorLineStart(LocalScreen& s) {
  GotoRowCol(s, s.Row, 1);
}

void ClearRows(LocalScreen& s, int first_row, int col, int end_row) {
  for (int r = first_row; r < end_row; ++r) {
    GotoRowCol(s, r, col);
    ClearToRowEnd(s);
  }
  GotoRowCol(s, first_row, col);
}

bool LocalKeyWaiting(LocalScreen& s) {
  return s.Console.KeyWaiting();
}

uint8_t ReadLocalKey(LocalScreen& s) {
  uint8_t key = s.Console.ReadKey();
  if (key != 0) return key;
  if (s.Console.ReadKey() == doorkit::kKeyF1) platform::EndProgram(0);
  return 0;
}

char ReadChoice(LocalScreen& s, std::string_view accepted) {
  for (;;) {
    char key = strings::UpperChar(ReadLocalKey(s));
    if (key != 0 && accepted.find(key) != std::string_view::npos) return key;
  }
}

}  // namespace vorlan::setup
