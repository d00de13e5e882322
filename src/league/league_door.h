// What the door does differently on a board of a league, all of it behind
// `LeagueOn`: it reads league.cfg at start-up, notes league-relevant game
// changes in the journal for the next toss, and gives a caller the
// league's news for him at his next menu.
#pragma once

#include "call/call_state.h"

namespace vorlan::league {

// Reads league.cfg. A missing file leaves the league off; a refused one is
// named on the local screen, and the call goes on without the league.
void StartLeague(call::CallState& cs);

// The caller's notices (a lost claim), each shown once, one line each.
void ShowLeagueNotices(call::CallState& cs);

}  // namespace vorlan::league
