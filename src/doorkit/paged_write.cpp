// The pause prompt and its answers.
#include "doorkit/paged_write.h"

#include "doorkit/keys.h"
#include "doorkit/output.h"
#include "doorkit/status_line.h"
#include "strings/letter_case.h"

namespace vorlan::doorkit {

uint8_t ApplyKey(uint8_t key, bool& Stop, bool& NonStop) {
  if (strings::UpperChar(key) == 'S') {
    Stop = true;
  } else if (key == kKeyEnter) {
    key = 'C';
  }
  if (strings::UpperChar(key) == 'C') NonStop = true;
  return key;
}

void PagedWrite(DoorContext& door, int16_t LineCount, uint8_t Ansi, bool& Stop, bool& NonStop) {
  uint8_t key = 'Z';
  bool LocalKey = false;
  if (KeyReady(door, LocalKey)) {
    key = ApplyKey(ReadKeyFrom(door, LocalKey), Stop, NonStop);
  }
  if (LineCount == kPageLines && strings::UpperChar(key) != 'C' && !NonStop) key = 'P';
  if (strings::UpperChar(key) != 'P') return;

  const char* prompt = "Press (P)ause, (C)ontinue or (S)top?-";
  if (Ansi != 0) {
    door.Line.SendLine(std::string("\x1b[0m\x1b[1m\x1b[31m") + prompt + "\x1b[0m");
  } else {
    door.Line.SendLine(prompt);
  }
  StartWait(door);
  while (strings::UpperChar(key) != 'C' && strings::UpperChar(key) != 'S') {
    MinuteTickOrEnd(door);
    if (KeyReady(door, LocalKey)) {
      key = ApplyKey(ReadKeyFrom(door, LocalKey), Stop, NonStop);
    } else {
      IdleWait(door);
    }
  }
}

}  // namespace vorlan::doorkit
