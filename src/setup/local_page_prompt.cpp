// The local pause prompt.
#include "setup/local_page_prompt.h"

#include <string>

#include "doorkit/keys.h"
#include "doorkit/output.h"
#include "setup/markup.h"

namespace vorlan::setup {

namespace {

// Reads a waiting key, if any, and notes what it asks for.
char TakeKey(LocalScreen& screen, bool& Stop, bool& NonStop) {
  if (!LocalKeyWaiting(screen)) return 0;
  char key = UpperChar(ReadLocalKey(screen));
  if (key == 'S') {
    Stop = true;
  } else if (key == static_cast<char>(kKeyEnter)) {
    key = 'C';
  }
  if (key == 'C') NonStop = true;
  return key;
}

}  // namespace

void LocalPagePrompt(LocalScreen& screen, int16_t PageLen, int16_t LineNo, bool& Stop,
                     bool& NonStop) {
  char key = TakeKey(screen, Stop, NonStop);
  if (PageLen != 0 && LineNo % PageLen == 0 && key != 'C' && !NonStop) key = 'P';
  if (key != 'P') return;

  std::string prompt = "Press (P)ause, (C)ontinue or (S)top?-";
  MarkupKey('P', '(', ')', false, prompt);
  MarkupKey('C', '(', ')', false, prompt);
  MarkupKey('S', '(', ')', false, prompt);
  WriteMarkup(screen, "@redf" + prompt);
  ClearToRowEnd(screen);
  while (key != 'C' && key != 'S') {
    if (LocalKeyWaiting(screen)) {
      key = TakeKey(screen, Stop, NonStop);
    } else {
      screen.Console.WaitForInput(-1, -1);
    }
  }
  CursorLineStart(screen);
  ClearToRowEnd(screen);
}

}  // namespace vorlan::setup
