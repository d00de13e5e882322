// The user file vorluser.dat: finding or enrolling the caller, writing the
// caller's record back, and the caller's daily counter file name.
#pragma once

#include <string>

#include "data/call_state.h"

namespace vorlan {

// Finds the caller (DoorInfo's CallerName) in the user file or enrols him;
// sets CurrentUser, UserRecordNumber, PreviousCallDate and CallerFileName,
// and deletes the counter file at the caller's first call of a new day.
void FindOrEnrolUser(CallState& cs);

// Writes CurrentUser back into the user file.
void WriteUserRecord(CallState& cs);

// The letters and digits of a name in 8.3 form (the counter file's name).
std::string CallerFileNameFor(const std::string& UserName);

}  // namespace vorlan
