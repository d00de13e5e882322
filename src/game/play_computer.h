// A game against the computer: one word picked from the dictionary.
#pragma once

#include "call/call_state.h"

namespace vorlan::game {

// The main menu's P choice, within the daily limit of the caller's counter file.
void PlayComputer(call::CallState& cs);

}  // namespace vorlan::game
