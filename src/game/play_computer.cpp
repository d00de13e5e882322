// Games against the computer.
#include "game/play_computer.h"

namespace vorlan {

// Stand-in until the guessing turn exists.
void PlayComputer(CallState&) {}

}  // namespace vorlan
