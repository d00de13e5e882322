// The pause of long listings: "Press (P)ause, (C)ontinue or (S)top?-".
#pragma once

#include <cstdint>

#include "doorkit/door_context.h"

namespace vorlan::doorkit {

inline constexpr int16_t kPageLines = 16;

// The pause prompt's key rule: S stops; Enter counts as C; C continues
// without further pauses. Answers the key, Enter turned into 'C'.
uint8_t ApplyKey(uint8_t key, bool& Stop, bool& NonStop);

// Looks at a key typed meanwhile and, with LineCount 16 and no continue
// answer given, shows the pause prompt and waits for C, Enter or S. Stop is
// set for S, NonStop for C and Enter; neither is ever cleared here.
void PagedWrite(DoorContext& door, int16_t LineCount, uint8_t Ansi, bool& Stop, bool& NonStop);

}  // namespace vorlan::doorkit
