// The local pause prompt.
#include "setup/local_page_prompt.h"

#include <string>

#include "doorkit/paged_write.h"
#include "setup/markup.h"
#include "strings/letter_case.h"

namespace vorlan::setup {

namespace {

// Reads a waiting key and notes what it asks for; answers it in upper case.
char TakeKey(LocalScreen& screen, bool& stop, bool& non_stop) {
  return strings::UpperChar(doorkit::ApplyKey(ReadLocalKey(screen), stop, non_stop));
}

}  // namespace

void LocalPagePrompt(LocalScreen& screen, int16_t page_len, int16_t line_no, bool& stop,
                     bool& non_stop) {
  char key = LocalKeyWaiting(screen) ? TakeKey(screen, stop, non_stop) : 0;
  if (page_len != 0 && line_no % page_len == 0 && key != 'C' && !non_stop) key = 'P';
  if (key != 'P') return;

  std::string prompt = "Press (P)ause, (C)ontinue or (S)top?-";
  MarkupKey('P', '(', ')', false, prompt);
  MarkupKey('C', '(', ')', false, prompt);
  MarkupKey('S', '(', ')', false, prompt);
  WriteMarkup(screen, "@redf" + prompt);
  ClearToRowEnd(screen);
  // Starts from P, so at least one further key is read; another P or an unrelated key leaves the
  // prompt waiting.
  while (key != 'C' && key != 'S') {
    if (LocalKeyWaiting(screen)) {
      key = TakeKey(screen, stop, non_stop);
    } else {
      screen.Console.WaitForInput(-1, -1);
    }
  }
  // Back to column 1 first, since clearing runs only from the cursor rightwards.
  CursorLineStart(screen);
  ClearToRowEnd(screen);
}

}  // namespace vorlan::setup
