// The sysop's check of the shared data files (vorlan check): every record
// that is not whole, every disagreement between the game file and the
// users' lists, names left from older versions with control codes, and a
// change a door left unfinished; and, with repair, their mending under the
// locks by the rules the door itself uses:
//
//   - an unfinished change (vorlan.jnl) is completed, as the next door would;
//   - a partial record at the end of a file is cut off, as a failed write is;
//   - a game count outside 0..75 is taken as the nearest bound;
//   - a list is mended as the menu mends the caller's (RepairGameList): a
//     slot naming no game goes and each game of the user's is added; a slot
//     naming a game of other players goes too;
//   - control codes go from a name, as the drop-file readers drop them from
//     the caller's name, unless another user already has the name so made.
//
// A game neither of whose players has a record is reported and left: the
// purge removes it once it is old.
#pragma once

#include <string>
#include <vector>

#include "call/call_state.h"

namespace vorlan::upkeep {

struct DataCheck {
  std::vector<std::string> Problems;  // one plain line each
  std::vector<std::string> Repairs;   // with repair: what was changed
  bool Readable = true;               // false: no data files to check here
};

// Checks the game file and the user file found as the door finds them (the
// current directory, then PATH); with `repair` mends them as described above,
// all changes made as one (data/intent_log.h).
DataCheck CheckDataFiles(call::CallState& cs, bool repair);

}  // namespace vorlan::upkeep
