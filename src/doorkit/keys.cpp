// Key reading from both sides and the line editor.
#include "doorkit/keys.h"

#include <algorithm>

#include "doorkit/output.h"
#include "doorkit/status_line.h"
#include "doorkit/wrap_text.h"
#include "platform/program_end.h"

namespace vorlan {

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr int kWrapColumn = 78;
constexpr int kLastInputRow = 23;

}  // namespace

bool KeyReady(DoorContext& door, uint8_t /*Port*/, bool Fossil, bool Local, bool /*Echo*/,
              bool& LocalKey) {
  LocalKey = door.Console.KeyWaiting();
  if (LocalKey) return true;
  return !Local && door.Port.CharReady(Fossil);
}

uint8_t ReadKeyFrom(DoorContext& door, uint8_t /*Port*/, bool Fossil, bool LocalKey,
                    bool* Extended) {
  if (Extended != nullptr) *Extended = false;
  if (!LocalKey) return door.Port.ReadChar(Fossil);
  uint8_t key = door.Console.ReadKey();
  if (key != 0) return key;
  uint8_t scan = door.Console.ReadKey();
  if (Extended != nullptr) *Extended = true;
  if (scan == kKeyF1) platform::EndProgram(0);
  if (scan == kKeyF2) door.Port.DropCarrier(Fossil);
  return scan;
}

uint8_t WaitKey(DoorContext& door, uint8_t Port, bool Fossil, bool Local, bool Echo,
                bool& LocalKey) {
  for (;;) {
    if (KeyReady(door, Port, Fossil, Local, Echo, LocalKey)) {
      uint8_t key = ReadKeyFrom(door, Port, Fossil, LocalKey);
      if (key != 0) return key;
    } else {
      door.Console.WaitForInput(-1, Local ? -1 : door.Port.WaitHandle());
    }
  }
}

void InputLine(DoorContext& door, uint8_t Port, bool Fossil, bool Local, bool Echo,
               uint8_t StartCol, uint8_t Row, std::string& S) {
  S.clear();
  int Column = StartCol;
  std::string CurrentWord;
  int RowCount = Row;
  int row = Row;  // the row being typed on when rows are addressed explicitly
  uint8_t key = 0;
  do {
    bool LocalKey = false;
    bool got = KeyReady(door, Port, Fossil, Local, Echo, LocalKey);
    if (got) {
      door.IdleCount = 0;
      door.ShownMinutesLeft = MinutesLeft(door);
      bool extended = false;
      key = ReadKeyFrom(door, Port, Fossil, LocalKey, &extended);
      if (extended && key != kKeyF2) {
        key = 0;  // cursor keys and the like have no place in a typed line
      } else {
        bool wrapped = false;
        if (key == kKeyBackspace) {
          if (!S.empty()) S.pop_back();
        } else if (key >= 32) {
          if (S.size() < kMaxLine) S += static_cast<char>(key);
          ++Column;
          char last = S.back();
          if (last != ' ' && Column <= kWrapColumn) {
            CurrentWord += last;
          } else if (last == ' ' && Column < kWrapColumn) {
            CurrentWord.clear();
          } else if (last == ' ' && Column == kWrapColumn) {
            CurrentWord.assign(1, ' ');
          }
          if (Column >= kWrapColumn) {
            wrapped = true;
            bool blank = CurrentWord == " ";
            if (!blank) AnsiLeft(door, Fossil, Local, Echo, static_cast<int16_t>(CurrentWord.size()));
            for (std::size_t i = 0; i < CurrentWord.size(); ++i) SendChar(door, Fossil, Local, Echo, ' ');
            if (Row == 0) {
              ++RowCount;
              if (blank) {
                // A single blank does not reach the margin: start the next
                // line explicitly instead of returning to the same one.
                SendLine(door, Fossil, Local, Echo, "");
              } else {
                AnsiLineStart(door, Fossil, Local, Echo);
              }
              AnsiRight(door, Fossil, Local, Echo, StartCol);
            } else if (row >= kLastInputRow) {
              // No row left above the status line: the redraw below
              // shows the line again, this word included.
              RowCount = kLastInputRow + 1;
              CurrentWord.clear();
              blank = true;
            } else {
              ++row;
              ++RowCount;
              AnsiGotoXY(door, Fossil, Local, Echo, static_cast<int16_t>(row), StartCol);
            }
            if (!blank) {
              SendText(door, Fossil, Local, Echo, CurrentWord);
              Column = StartCol + static_cast<int>(CurrentWord.size());
            } else {
              Column = StartCol;
            }
            CurrentWord.clear();
          }
        }
        if (!wrapped) SendChar(door, Fossil, Local, Echo, static_cast<char>(key));
        if (key == kKeyBackspace && LocalKey) {
          --Column;
          AnsiSaveCursor(door, Fossil, true, true);
          SendText(door, Fossil, true, true, " ");
          AnsiRestoreCursor(door, Fossil, true, true);
        }
      }
    }
    MinuteTickOrEnd(door);
    if (RowCount > kLastInputRow) {
      // Too many wrapped rows: show the whole line again in a fresh area
      // that ends above the status line, and go on typing behind it.
      uint8_t width = static_cast<uint8_t>(std::max(1, 79 - StartCol));
      WrappedLines lines;
      WrapText(S, lines, width);
      int used = 0;
      while (used < static_cast<int>(kWrapLines) && !lines[static_cast<std::size_t>(used)].empty()) ++used;
      if (used == 0) used = 1;
      // The text ends on row 22, so the row after it (where RowCount now
      // stands) is still inside the input area.
      int top = std::max(1, kLastInputRow - used);
      if (Row != 0) top = std::min<int>(Row, top);
      AnsiClearLines(door, Fossil, Local, Echo, static_cast<uint8_t>(top), StartCol,
                     kLastInputRow + 1);
      int col = Row != 0 ? StartCol : StartCol + 1;
      for (int i = 0; i < used; ++i) {
        AnsiGotoXY(door, Fossil, Local, Echo, static_cast<int16_t>(top + i), static_cast<int16_t>(col));
        SendText(door, Fossil, Local, Echo, lines[static_cast<std::size_t>(i)]);
      }
      const std::string& lastLine = lines[static_cast<std::size_t>(used - 1)];
      Column = StartCol + static_cast<int>(lastLine.size());
      std::size_t blank = lastLine.rfind(' ');
      CurrentWord = blank == std::string::npos ? lastLine : lastLine.substr(blank + 1);
      row = top + used - 1;
      RowCount = top + used;
    }
    if (!got) IdleWait(door);
  } while (key != kKeyEnter);
  SendLine(door, Fossil, Local, Echo, "");
}

}  // namespace vorlan
