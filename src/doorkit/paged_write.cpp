// The pause prompt and its answers.
#include "doorkit/paged_write.h"

#include "doorkit/door_context.h"
#include "doorkit/keys.h"
#include "doorkit/status_line.h"
#include "strings/letter_case.h"

namespace vorlan::doorkit {

uint8_t ApplyKey(uint8_t key, bool& stop, bool& non_stop) {
  if (strings::UpperChar(key) == 'S') {
    stop = true;
  } else if (key == kKeyEnter) {
    key = 'C';
  }
  // Tested after Enter has become 'C', so that Enter sets non_stop as well; ahead of that step it
  // would not.
  if (strings::UpperChar(key) == 'C') non_stop = true;
  return key;
}

void PagedWrite(DoorContext& door, int16_t line_count, uint8_t ansi, bool& stop, bool& non_stop) {
  // 'Z' is no answer: with no key waiting and a line_count other than kPageLines, the call returns
  // without a prompt.
  uint8_t key = 'Z';
  bool local_key = false;
  if (KeyReady(door, local_key)) {
    key = ApplyKey(ReadKeyFrom(door, local_key), stop, non_stop);
  }
  // Unless non_stop is set, a full page overrides any typed key but C: a typed S has already set
  // stop, yet the prompt still appears and waits.
  if (line_count == kPageLines && strings::UpperChar(key) != 'C' && !non_stop) key = 'P';
  if (strings::UpperChar(key) != 'P') return;

  const char* prompt = "Press (P)ause, (C)ontinue or (S)top?-";
  if (ansi != 0) {
    door.Line.SendLine(std::string("\x1b[0m\x1b[1m\x1b[31m") + prompt + "\x1b[0m");
  } else {
    door.Line.SendLine(prompt);
  }
  StartWait(door);
  // Entered with P in either case; another P or an unknown key keeps it waiting.
  while (strings::UpperChar(key) != 'C' && strings::UpperChar(key) != 'S') {
    MinuteTickOrEnd(door);
    if (KeyReady(door, local_key)) {
      key = ApplyKey(ReadKeyFrom(door, local_key), stop, non_stop);
    } else {
      IdleWait(door);
    }
  }
}

}  // namespace vorlan::doorkit
