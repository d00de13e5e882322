// The sysop's pause prompt, for listings on the local screen.
#pragma once

#include <cstdint>

#include "setup/local_screen.h"

namespace vorlan::setup {

// Called after each line of a listing. A waiting S sets `stop`; C or Enter
// sets `non_stop`; P pauses at once. Every page_len-th line pauses unless
// `non_stop`; the pause shows "Press (P)ause, (C)ontinue or (S)top?-" and
// waits for C (or Enter) or S, then takes the prompt off the screen.
void LocalPagePrompt(LocalScreen& screen, int16_t page_len, int16_t line_no, bool& stop,
                     bool& non_stop);

}  // namespace vorlan::setup
