// The examine-scores menu (the main menu's E) and the help file (H).
#pragma once

#include "call/call_state.h"

namespace vorlan::examine {

// Offers the top ten, the scoreboard, the winners' circle and the caller's
// own games until the caller chooses Q; each file shown ends with the pause
// prompt before the menu comes back. Keys other than the menu's are ignored;
// the idle limit and the time left end the call as at the main menu.
void ExamineScores(call::CallState& cs);

// Shows the player help file vorlplyr.doc, then the pause prompt.
void ShowHelp(call::CallState& cs);

}  // namespace vorlan::examine
