// Key reading from both sides and the line editor.
#include "doorkit/keys.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "doorkit/door_context.h"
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
bool CallerByteInTime(DoorContext& door, bool fossil, int start) {
  for (;;) {
    if (door.Port.CharReady(fossil)) return true;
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
std::optional<uint8_t> DecodeCallerSequence(DoorContext& door, bool fossil) {
  const int start = MsOfDay(door.Clock.Now());
  platform::KeyDecoder decoder;
  std::vector<uint8_t> decoded;
  std::vector<uint8_t> taken;
  decoder.Feed(kEsc, decoded);
  while (CallerByteInTime(door, fossil, start)) {
    const uint8_t b = door.Port.ReadChar(fossil);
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
std::optional<uint8_t> DecodeCallerUtf8(DoorContext& door, bool fossil, uint8_t lead) {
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
    if (!CallerByteInTime(door, fossil, start)) return std::nullopt;
    const uint8_t b = door.Port.ReadChar(fossil);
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
void FetchCallerKeys(DoorContext& door, bool fossil, bool wait) {
  const bool utf8 = door.CallerCharset == Charset::Utf8;
  while (door.CallerKeys.empty() && (wait || door.Port.CharReady(fossil))) {
    wait = false;
    std::optional<uint8_t> b = door.Port.ReadChar(fossil);
    for (;;) {
      if (b == kEsc) {
        b = DecodeCallerSequence(door, fossil);
      } else if (utf8 && b && *b >= 0x80) {
        b = DecodeCallerUtf8(door, fossil, *b);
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
void EraseTypedKey(DoorContext& door, int start_col, std::string& s, int& surplus, int& column,
                   std::string& current_word) {
  if (s.empty()) return;
  if (surplus > 0) {
    --surplus;
  } else {
    s.pop_back();
  }
  if (column <= start_col) return;
  --column;
  door.Line.SendText("\b \b");
  // The word being typed is what runs back from the end to a blank, no
  // further than the start of this row.
  const auto on_row = static_cast<std::size_t>(column - start_col);
  std::size_t begin = s.size();
  while (begin > 0 && s.size() - begin < on_row && s[begin - 1] != ' ') --begin;
  current_word = s.substr(begin);
}

}  // namespace

bool KeyReady(DoorContext& door, bool& local_key) {
  FetchLocalKey(door, false);
  local_key = door.LocalKeyTaken.has_value();
  if (local_key) return true;
  if (door.Line.Local()) return false;
  FetchCallerKeys(door, door.Line.ThroughFossil(), false);
  return !door.CallerKeys.empty();
}

uint8_t ReadKeyFrom(DoorContext& door, bool local_key, bool* extended) {
  const bool fossil = door.Line.ThroughFossil();
  if (extended != nullptr) *extended = false;
  uint16_t key = 0;
  if (!local_key) {
    FetchCallerKeys(door, fossil, true);
    if (door.CallerKeys.empty()) return 0;  // an ignored key
    key = door.CallerKeys.front();
    door.CallerKeys.pop_front();
    if (extended != nullptr) *extended = (key & kExtendedKey) != 0;
    return static_cast<uint8_t>(key);
  }
  FetchLocalKey(door, true);
  if (!door.LocalKeyTaken) return 0;  // an ignored key
  key = *door.LocalKeyTaken;
  door.LocalKeyTaken.reset();
  if ((key & kExtendedKey) == 0) return static_cast<uint8_t>(key);
  const auto scan = static_cast<uint8_t>(key);
  if (extended != nullptr) *extended = true;
  if (scan == kKeyF1) platform::EndProgram(platform::EndReason::SysopClosed);
  if (scan == kKeyF2) door.Port.DropCarrier(fossil);
  return scan;
}

uint8_t WaitKey(DoorContext& door, bool& local_key) {
  for (;;) {
    if (KeyReady(door, local_key)) {
      uint8_t key = ReadKeyFrom(door, local_key);
      if (key != 0) return key;
    } else {
      door.Console.WaitForInput(-1, door.Line.Local() ? -1 : door.Port.WaitHandle());
    }
  }
}

uint8_t KeyOrIdleWait(DoorContext& door) {
  bool local_key = false;
  if (KeyReady(door, local_key)) return WaitKey(door, local_key);
  IdleWait(door);
  return 0;
}

void InputLine(DoorContext& door, uint8_t start_col, uint8_t start_row, std::string& s) {
  s.clear();
  int column = start_col;
  std::string current_word;
  int row_count = start_row;
  int row = start_row;  // the row being typed on when rows are addressed explicitly
  int surplus = 0;      // keys shown beyond the 255 stored
  uint8_t key = 0;
  do {
    bool local_key = false;
    bool got = KeyReady(door, local_key);
    if (got) {
      door.IdleCount = 0;
      door.ShownMinutesLeft = MinutesLeft(door);
      bool extended = false;
      key = ReadKeyFrom(door, local_key, &extended);
      if (extended && key != kKeyF2) {
        key = 0;  // cursor keys and the like have no place in a typed line
      } else {
        bool wrapped = false;
        if (key == kKeyBackspace) {
          EraseTypedKey(door, start_col, s, surplus, column, current_word);
        } else if (key >= 32) {
          if (s.size() >= kMaxTypedLine) ++surplus;
          if (AddTypedKey(s, column, current_word, static_cast<char>(key))) {
            wrapped = true;
            bool blank = current_word == " ";
            if (!blank) door.Line.Left(static_cast<int16_t>(current_word.size()));
            for (std::size_t i = 0; i < current_word.size(); ++i) door.Line.SendChar(' ');
            if (start_row == 0) {
              ++row_count;
              if (blank) {
                // A single blank does not reach the margin: start the next
                // line explicitly instead of returning to the same one.
                door.Line.SendLine("");
              } else {
                door.Line.LineStart();
              }
              door.Line.Right(start_col);
            } else if (row >= kLastInputRow) {
              // No row left above the status line: the redraw below
              // shows the line again, this word included.
              row_count = kLastInputRow + 1;
              current_word.clear();
              blank = true;
            } else {
              ++row;
              ++row_count;
              door.Line.GotoXY(static_cast<int16_t>(row), start_col);
            }
            if (!blank) {
              door.Line.SendText(current_word);
              column = start_col + static_cast<int>(current_word.size());
            } else {
              column = start_col;
            }
            current_word.clear();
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
    if (row_count > kLastInputRow) {
      // Too many wrapped rows: show the whole line again in a fresh area
      // that ends above the status line, and go on typing behind it.
      TypedLineRedisplay again = PlanRedisplay(s, start_col, start_row);
      door.Line.ClearLines(static_cast<uint8_t>(again.Top), start_col, kLastInputRow + 1);
      for (int i = 0; i < again.Used; ++i) {
        door.Line.GotoXY(static_cast<int16_t>(again.Top + i), static_cast<int16_t>(again.Col));
        door.Line.SendText(again.Lines[static_cast<std::size_t>(i)]);
      }
      column = again.Column;
      surplus = 0;  // only the stored text is shown again
      current_word = again.CurrentWord;
      row = again.LastRow;
      row_count = again.RowCount;
    }
    if (!got) IdleWait(door);
  } while (key != kKeyEnter);
  door.Line.SendLine("");
}

}  // namespace vorlan::doorkit
