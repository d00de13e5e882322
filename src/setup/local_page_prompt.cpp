// The local pause prompt.
#include "setup/local_page_prompt.h"

#include <string>

#include "strings/letter_case.h"
#include "doorkit/paged_write.h"
#include "setup/markup.h"

namespace vorlan::setup {

namespace {

// Reads a waiting key and notes what it asks for; answers it in upper case.
char TakeKey(LocalScreen& screen, bool& Stop, bool& NonStop) {
  return UpperChar(ApplyKey(ReadLocalKey(screen), Stop, NonStop));
}

}  // namespace

void LocalPagePrompt(LocalScreen& screen, int16_t PageLen, int16_t LineNo, bool& Stop,
                     bool& NonStop) {
  char key = LocalKeyWaiting(screen) ? TakeKey(screen, Stop, NonStop) : 0;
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
