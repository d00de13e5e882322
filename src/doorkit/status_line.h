// The caller's time: minutes used and left, the sysop's status line, and the
// minute tick that every waiting loop runs.
#pragma once

#include <cstdint>

#include "doorkit/door_context.h"

namespace vorlan::doorkit {

// Minutes from the clock time `hour`:`minute` to now, counting across midnight.
// Seconds play no part.
int16_t MinutesSince(DoorContext& door, int16_t hour, int16_t minute);
// TimeAllowed less the minutes since the door started; negative once overstayed.
int16_t MinutesLeft(DoorContext& door);

// Draws the status line on row 24 of the local screen only.
void ShowStatusLine(DoorContext& door, const DoorInfo& info, int16_t time_left);

// The start of a wait: no idle minute counted yet, the current minutes shown.
void StartWait(DoorContext& door);

// One poll of the minute tick. When the minute count has changed it redraws
// the status line and counts an idle minute; answers true when the wait's
// idle action is due (the idle count has just reached IdleMinutes).
bool MinuteTick(DoorContext& door);

// The minute tick of the waits whose idle action ends the program; an
// overstayed time ends it too.
void MinuteTickOrEnd(DoorContext& door);

// Blocks until a key may be waiting on either side or the clock's minute
// changes, so that a waiting loop uses no CPU between polls.
void IdleWait(DoorContext& door);

}  // namespace vorlan::doorkit
