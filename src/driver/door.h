// One run of the door: start-up, the main loop and the exit.
#pragma once

#include <string>
#include <vector>

#include "call/call_state.h"

namespace vorlan::driver {

// Runs the call; returns normally only after the caller quit. Every other
// end throws platform::ProgramEnd.
void RunDoor(call::CallState& cs, const std::vector<std::string>& words);

// The title screen drawn at the start of every menu pass.
void ShowTitleScreen(call::CallState& cs);

// One pass of the main loop: title, menu, wait for a choice, carry it out.
void MainMenuPass(call::CallState& cs);

}  // namespace vorlan::driver
