// Key reading from both sides and the line editor.
#include "doorkit/keys.h"

#include <algorithm>

#include "doorkit/output.h"
#include "doorkit/status_line.h"
#include "doorkit/typed_line.h"
#include "platform/program_end.h"

namespace vorlan {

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
          if (AddTypedKey(S, Column, CurrentWord, static_cast<char>(key))) {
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
      TypedLineRedisplay again = PlanRedisplay(S, StartCol, Row);
      AnsiClearLines(door, Fossil, Local, Echo, static_cast<uint8_t>(again.Top), StartCol,
                     kLastInputRow + 1);
      for (int i = 0; i < again.Used; ++i) {
        AnsiGotoXY(door, Fossil, Local, Echo, static_cast<int16_t>(again.Top + i),
                   static_cast<int16_t>(again.Col));
        SendText(door, Fossil, Local, Echo, again.Lines[static_cast<std::size_t>(i)]);
      }
      Column = again.Column;
      CurrentWord = again.CurrentWord;
      row = again.LastRow;
      RowCount = again.RowCount;
    }
    if (!got) IdleWait(door);
  } while (key != kKeyEnter);
  SendLine(door, Fossil, Local, Echo, "");
}

}  // namespace vorlan
