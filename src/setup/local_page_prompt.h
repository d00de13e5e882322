// The sysop's pause prompt, for listings on the local screen.
#pragma once

#include <cstdint>

#include "setup/local_screen.h"

namespace vorlan::setup {

// Called after each line of a listing. A waiting S sets Stop; C or Enter
// sets NonStop; P pauses at once. Every PageLen-th line pauses unless
// NonStop; the pause shows "Press (P)ause, (C)ontinue or (S)top?-" and
// waits for C (or Enter) or S, then takes the prompt off the screen.
void LocalPagePrompt(LocalScreen& screen, int16_t PageLen, int16_t LineNo, bool& Stop,
                     bool& NonStop);

}  // namespace vorlan::setup
