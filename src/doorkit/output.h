// What the caller's terminal is sent for a text of the door's, and the
// letter-case helpers. The output itself goes through the door's line
// (doorkit/door_line.h: door.Line.SendText and the cursor operations).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/door_context.h"

namespace vorlan::doorkit {

// The bytes the caller's terminal is sent for a text of the door's: a cursor
// home after every clear screen (today's terminals, unlike the ANSI-BBS ones,
// leave the cursor where it was), and for a UTF-8 terminal the CP437
// characters as UTF-8.
std::string ForCallerTerminal(std::string_view s, Charset charset);

}  // namespace vorlan::doorkit
