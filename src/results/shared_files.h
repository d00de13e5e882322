// Where the bulletin writers find the shared data files: in the current
// directory, then along PATH. Their passes over them run inside the locking
// bracket of SharedRecordFile.
#pragma once

#include <functional>

#include "data/call_state.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "platform/files.h"

namespace vorlan {

// Opens vorluser.dat; a user file found nowhere ends the program with a
// run-time error (file not found).
platform::RecordFile OpenUserFile();

// What a pass over the user file does after visiting a record: go on, write
// the record back and go on, or write it back and end the pass.
enum class UserPass { Next, WriteNext, WriteStop };

// Visits every record of vorluser.dat in file order under a lock of the
// whole file, writing back the records the visit changed.
void PassOverUsers(CallState& cs, const std::function<UserPass(UserRecord&)>& visit);

// Opens vorlstat.dat. A game file found nowhere is created empty in the
// current directory first: the main menu always creates it, so this only
// guards against one removed during the call.
platform::RecordFile OpenGameFile();

}  // namespace vorlan
