// The pause of long listings: "Press (P)ause, (C)ontinue or (S)top?-".
#pragma once

#include <cstdint>

#include "doorkit/door_context.h"

namespace vorlan::doorkit {

inline constexpr int16_t kPageLines = 16;

// The pause prompt's key rule: S stops; Enter counts as C; C continues
// without further pauses. Answers the key, Enter turned into 'C'.
uint8_t ApplyKey(uint8_t key, bool& stop, bool& non_stop);

// Looks at a key typed meanwhile and, with `line_count` 16 and no continue
// answer given, shows the pause prompt and waits for C, Enter or S. `stop` is
// set for S, `non_stop` for C and Enter; neither is ever cleared here.
void PagedWrite(DoorContext& door, int16_t line_count, uint8_t ansi, bool& stop, bool& non_stop);

}  // namespace vorlan::doorkit
