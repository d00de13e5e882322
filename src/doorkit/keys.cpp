// Key reading from both sides and the line editor.
#include "doorkit/keys.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "doorkit/output.h"
#include "doorkit/status_line.h"
#include "doorkit/typed_line.h"
#include "platform/program_end.h"

namespace vorlan::doorkit {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kDel = 127;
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
        door.CallerKeys.push_back(static_cast<uint16_t>(kExtendedKey | kKeyF3));
      }
      return std::nullopt;
    }
  }
  door.CallerKeys.push_back(kEsc);
  door.CallerKeys.insert(door.CallerKeys.end(), taken.begin(), taken.end());
  return std::nullopt;
}

// Reads the rest of a UTF-8 character whose first byte is `lead` and takes
// it as the CP437 key of the same character; one CP437 lacks is dropped, as
// is a sequence that is malformed or left unfinished. Returns a byte that
// broke the sequence, to be taken afresh.
std::optional<uint8_t> DecodeCallerUtf8(DoorContext& door, bool Fossil, uint8_t lead) {
  int more = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
  } else {
    return std::nullopt;  // a stray continuation byte, or no lead byte at all
  }
  // The smallest code point each length may carry: shorter forms are overlong.
  constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  uint32_t code = lead & (0x3Fu >> more);
  const int start = MsOfDay(door.Clock.Now());
  for (int i = 0; i < more; ++i) {
    if (!CallerByteInTime(door, Fossil, start)) return std::nullopt;
    const uint8_t b = door.Port.ReadChar(Fossil);
    if ((b & 0xC0) != 0x80) return b;
    code = (code << 6) | (b & 0x3Fu);
  }
  if (code < kLeast[more]) return std::nullopt;
  const uint8_t key = platform::Cp437FromUnicode(code);
  if (key != 0) door.CallerKeys.push_back(key);
  return std::nullopt;
}

// Moves the caller's next key from the line into door.CallerKeys, skipping
// sequences that stand for no key the game knows. DEL is the backspace of
// most of today's terminals; a NUL is no key at all.
void FetchCallerKeys(DoorContext& door, bool Fossil, bool wait) {
  const bool utf8 = door.CallerCharset == Charset::Utf8;
  while (door.CallerKeys.empty() && (wait || door.Port.CharReady(Fossil))) {
    wait = false;
    std::optional<uint8_t> b = door.Port.ReadChar(Fossil);
    for (;;) {
      if (b == kEsc) {
        b = DecodeCallerSequence(door, Fossil);
      } else if (utf8 && b && *b >= 0x80) {
        b = DecodeCallerUtf8(door, Fossil, *b);
      } else {
        break;
      }
    }
    if (b == kDel) b = kKeyBackspace;
    if (b && *b != 0) door.CallerKeys.push_back(*b);
  }
}

// Moves the sysop's next key into door.LocalKeyTaken. Of the extended keys
// only F1, F2 and F3 mean anything to the door: the cursor keys, paging,
// Home/End, Insert/Delete and the other function keys are dropped here, so
// that no wait takes them for the letters of their scan codes (Up for H).
void FetchLocalKey(DoorContext& door, bool wait) {
  while (!door.LocalKeyTaken && (wait || door.Console.KeyWaiting())) {
    wait = false;
    const uint8_t key = door.Console.ReadKey();
    if (key != 0) {
      door.LocalKeyTaken = key == kDel ? kKeyBackspace : key;
      return;
    }
    const uint8_t scan = door.Console.ReadKey();
    if (scan == kKeyF1 || scan == kKeyF2 || scan == kKeyF3) {
      door.LocalKeyTaken = static_cast<uint16_t>(kExtendedKey | scan);
    }
  }
}

// A backspace in the line editor, from either side: the last key typed is
// taken back and erased on both screens (back, blank, back). At an empty
// line there is nothing to take back, and nothing is sent, so the prompt in
// front of the input stays whole. A key at the start of a row the line
// wrapped onto is taken out of the text, but not chased to the row above.
void EraseTypedKey(DoorContext& door, int StartCol, std::string& S, int& surplus, int& Column,
                   std::string& CurrentWord) {
  if (S.empty()) return;
  if (surplus > 0) {
    --surplus;
  } else {
    S.pop_back();
  }
  if (Column <= StartCol) return;
  --Column;
  door.Line.SendText("\b \b");
  // The word being typed is what runs back from the end to a blank, no
  // further than the start of this row.
  const auto on_row = static_cast<std::size_t>(Column - StartCol);
  std::size_t begin = S.size();
  while (begin > 0 && S.size() - begin < on_row && S[begin - 1] != ' ') --begin;
  CurrentWord = S.substr(begin);
}

}  // namespace

bool KeyReady(DoorContext& door, bool& LocalKey) {
  FetchLocalKey(door, false);
  LocalKey = door.LocalKeyTaken.has_value();
  if (LocalKey) return true;
  if (door.Line.Local()) return false;
  FetchCallerKeys(door, door.Line.ThroughFossil(), false);
  return !door.CallerKeys.empty();
}

uint8_t ReadKeyFrom(DoorContext& door, bool LocalKey, bool* Extended) {
  const bool Fossil = door.Line.ThroughFossil();
  if (Extended != nullptr) *Extended = false;
  uint16_t key = 0;
  if (!LocalKey) {
    FetchCallerKeys(door, Fossil, true);
    if (door.CallerKeys.empty()) return 0;  // an ignored key
    key = door.CallerKeys.front();
    door.CallerKeys.pop_front();
    if (Extended != nullptr) *Extended = (key & kExtendedKey) != 0;
    return static_cast<uint8_t>(key);
  }
  FetchLocalKey(door, true);
  if (!door.LocalKeyTaken) return 0;  // an ignored key
  key = *door.LocalKeyTaken;
  door.LocalKeyTaken.reset();
  if ((key & kExtendedKey) == 0) return static_cast<uint8_t>(key);
  const auto scan = static_cast<uint8_t>(key);
  if (Extended != nullptr) *Extended = true;
  if (scan == kKeyF1) platform::EndProgram(platform::EndReason::SysopClosed);
  if (scan == kKeyF2) door.Port.DropCarrier(Fossil);
  return scan;
}

uint8_t WaitKey(DoorContext& door, bool& LocalKey) {
  for (;;) {
    if (KeyReady(door, LocalKey)) {
      uint8_t key = ReadKeyFrom(door, LocalKey);
      if (key != 0) return key;
    } else {
      door.Console.WaitForInput(-1, door.Line.Local() ? -1 : door.Port.WaitHandle());
    }
  }
}

void InputLine(DoorContext& door, uint8_t StartCol, uint8_t Row, std::string& S) {
  S.clear();
  int Column = StartCol;
  std::string CurrentWord;
  int RowCount = Row;
  int row = Row;    // the row being typed on when rows are addressed explicitly
  int surplus = 0;  // keys shown beyond the 255 stored
  uint8_t key = 0;
  do {
    bool LocalKey = false;
    bool got = KeyReady(door, LocalKey);
    if (got) {
      door.IdleCount = 0;
      door.ShownMinutesLeft = MinutesLeft(door);
      bool extended = false;
      key = ReadKeyFrom(door, LocalKey, &extended);
      if (extended && key != kKeyF2) {
        key = 0;  // cursor keys and the like have no place in a typed line
      } else {
        bool wrapped = false;
        if (key == kKeyBackspace) {
          EraseTypedKey(door, StartCol, S, surplus, Column, CurrentWord);
        } else if (key >= 32) {
          if (S.size() >= kMaxTypedLine) ++surplus;
          if (AddTypedKey(S, Column, CurrentWord, static_cast<char>(key))) {
            wrapped = true;
            bool blank = CurrentWord == " ";
            if (!blank) door.Line.Left(static_cast<int16_t>(CurrentWord.size()));
            for (std::size_t i = 0; i < CurrentWord.size(); ++i) door.Line.SendChar(' ');
            if (Row == 0) {
              ++RowCount;
              if (blank) {
                // A single blank does not reach the margin: start the next
                // line explicitly instead of returning to the same one.
                door.Line.SendLine("");
              } else {
                door.Line.LineStart();
              }
              door.Line.Right(StartCol);
            } else if (row >= kLastInputRow) {
              // No row left above the status line: the redraw below
              // shows the line again, this word included.
              RowCount = kLastInputRow + 1;
              CurrentWord.clear();
              blank = true;
            } else {
              ++row;
              ++RowCount;
              door.Line.GotoXY(static_cast<int16_t>(row), StartCol);
            }
            if (!blank) {
              door.Line.SendText(CurrentWord);
              Column = StartCol + static_cast<int>(CurrentWord.size());
            } else {
              Column = StartCol;
            }
            CurrentWord.clear();
          }
        }
        // Control characters are neither stored nor echoed: sent back, a
        // caller's ^N or ESC would work on his own terminal.
        if (!wrapped && (key >= 32 || key == kKeyEnter)) {
          door.Line.SendChar(static_cast<char>(key));
        }
      }
    }
    MinuteTickOrEnd(door);
    if (RowCount > kLastInputRow) {
      // Too many wrapped rows: show the whole line again in a fresh area
      // that ends above the status line, and go on typing behind it.
      TypedLineRedisplay again = PlanRedisplay(S, StartCol, Row);
      door.Line.ClearLines(static_cast<uint8_t>(again.Top), StartCol, kLastInputRow + 1);
      for (int i = 0; i < again.Used; ++i) {
        door.Line.GotoXY(static_cast<int16_t>(again.Top + i), static_cast<int16_t>(again.Col));
        door.Line.SendText(again.Lines[static_cast<std::size_t>(i)]);
      }
      Column = again.Column;
      surplus = 0;  // only the stored text is shown again
      CurrentWord = again.CurrentWord;
      row = again.LastRow;
      RowCount = again.RowCount;
    }
    if (!got) IdleWait(door);
  } while (key != kKeyEnter);
  door.Line.SendLine("");
}

}  // namespace vorlan::doorkit
