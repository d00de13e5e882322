// The date of the run as the data files store it.
#pragma once

#include "call/call_state.h"
#include "platform/clock.h"

namespace vorlan::driver {

// DateText is MM/DD/YY; DayOfYear counts the days before the month in a
// year without a leap day, so 29 February and 1 March are both day 60.
data::CallDate ComputeToday(const platform::DateTime& now);

// Starts the call's clock now: the door's start hour and minute, and Today.
void StartCallClock(call::CallState& cs);

}  // namespace vorlan::driver
