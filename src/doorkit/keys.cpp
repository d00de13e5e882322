// Key reading from both sides and the line editor.
#include "doorkit/keys.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "doorkit/output.h"
#include "doorkit/status_line.h"
#include "doorkit/typed_line.h"
#include "platform/program_end.h"

namespace vorlan {

namespace {

constexpr uint8_t kEsc = 27;
// How long the rest of a key sequence may take to follow its ESC on the
// caller's line. A terminal sends the whole sequence at once; a caller who
// types ESC and then letters is far slower.
constexpr int kSequenceMs = 50;
constexpr int kMsPerDay = 24 * 60 * 60 * 1000;

int MsOfDay(const platform::DateTime& t) {
  return ((t.Hour * 60 + t.Minute) * 60 + t.Second) * 1000 + t.Millisecond;
}

// True when the caller's next byte arrives before `kSequenceMs` have passed
// since `start` (a time of day in milliseconds).
bool CallerByteInTime(DoorContext& door, bool Fossil, int start) {
  for (;;) {
    if (door.Port.CharReady(Fossil)) return true;
    const int elapsed = (MsOfDay(door.Clock.Now()) - start + kMsPerDay) % kMsPerDay;
    if (elapsed >= kSequenceMs) return false;
    // A local key already waiting would end every wait at once.
    if (door.Console.KeyWaiting()) {
      door.Clock.Delay(std::min(5, kSequenceMs - elapsed));
    } else {
      door.Console.WaitForInput(kSequenceMs - elapsed, door.Port.WaitHandle());
    }
  }
}

// Reads what follows an ESC from the caller. A cursor or function key's whole
// sequence is one key: F3 is kept (it concedes a guessing turn, as the local
// F3 does); the others mean nothing to the game and are dropped, F1 and F2
// included, since closing the door and hanging up are the sysop's keys. A
// lone ESC, or a sequence left unfinished, is delivered as typed. Returns a
// byte read after the ESC that begins no sequence, to be taken afresh.
std::optional<uint8_t> DecodeCallerSequence(DoorContext& door, bool Fossil) {
  const int start = MsOfDay(door.Clock.Now());
  platform::KeyDecoder decoder;
  std::vector<uint8_t> decoded;
  std::vector<uint8_t> taken;
  decoder.Feed(kEsc, decoded);
  while (CallerByteInTime(door, Fossil, start)) {
    const uint8_t b = door.Port.ReadChar(Fossil);
    if (taken.empty() && b != '[' && b != 'O') {
      door.CallerKeys.push_back(kEsc);
      return b;
    }
    taken.push_back(b);
    decoder.Feed(b, decoded);
    if (!decoder.Pending()) {
      if (decoded.size() == 2 && decoded[0] == 0 && decoded[1] == kKeyF3) {
        door.CallerKeys.push_back(kCallerExtendedKey | kKeyF3);
      }
      return std::nullopt;
    }
  }
  door.CallerKeys.push_back(kEsc);
  door.CallerKeys.insert(door.CallerKeys.end(), taken.begin(), taken.end());
  return std::nullopt;
}

// Moves the caller's next key from the line into door.CallerKeys, skipping
// sequences that stand for no key the game knows.
void FetchCallerKeys(DoorContext& door, bool Fossil, bool wait) {
  while (door.CallerKeys.empty() && (wait || door.Port.CharReady(Fossil))) {
    wait = false;
    std::optional<uint8_t> b = door.Port.ReadChar(Fossil);
    while (b == kEsc) b = DecodeCallerSequence(door, Fossil);
    if (b) door.CallerKeys.push_back(*b);
  }
}

}  // namespace

bool KeyReady(DoorContext& door, uint8_t /*Port*/, bool Fossil, bool Local, bool /*Echo*/,
              bool& LocalKey) {
  LocalKey = door.Console.KeyWaiting();
  if (LocalKey) return true;
  if (Local) return false;
  FetchCallerKeys(door, Fossil, false);
  return !door.CallerKeys.empty();
}

uint8_t ReadKeyFrom(DoorContext& door, uint8_t /*Port*/, bool Fossil, bool LocalKey,
                    bool* Extended) {
  if (Extended != nullptr) *Extended = false;
  if (!LocalKey) {
    FetchCallerKeys(door, Fossil, true);
    if (door.CallerKeys.empty()) return 0;  // an ignored key
    const uint16_t key = door.CallerKeys.front();
    door.CallerKeys.pop_front();
    if (Extended != nullptr) *Extended = (key & kCallerExtendedKey) != 0;
    return static_cast<uint8_t>(key);
  }
  uint8_t key = door.Console.ReadKey();
  if (key != 0) return key;
  uint8_t scan = door.Console.ReadKey();
  if (Extended != nullptr) *Extended = true;
  if (scan == kKeyF1) platform::EndProgram(platform::EndReason::SysopClosed);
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
