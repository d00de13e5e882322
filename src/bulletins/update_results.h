// Bringing the outcome of play into the bulletins.
#pragma once

#include <cstdint>
#include <string>

#include "call/call_state.h"
#include "data/intent_log.h"
#include "data/shared_record_file.h"
#include "platform/files.h"

namespace vorlan::bulletins {

// After a turn that changed something: finds the game file (vorlstat.dat, in
// the current directory or along PATH), rewrites the scoreboard vorlan.sco
// from it and then the top-ten bulletin TOPTEN.BUL.
//
// With `ended` true the turn finished `game`, written back at `game_number`. The
// game is first taken out of the shared files, under a lock of the game file
// held throughout, so that no other node's removal can come between: the
// record is looked for again by its players and words (another node may have
// moved it down meanwhile), removed from the game file and from every user's
// game list, and the caller's own record follows the file. Then the winner
// (player one with the higher score, else player two) is credited a win, the
// caller is told who won, a row goes into the winners' circle, and the caller
// answers the pause prompt. Everything the data files must hold is written
// before the prompt, so a call cut off there loses nothing. A game that has
// gone (purged meanwhile) is not announced or credited.
//
// `as_stored`, when given, is the finished game's record as the file still
// holds it (the last turn was not written back): the game is looked for by
// it instead, so that the end replaces the record in one step and a call cut
// off before it leaves the game as it was before the turn.
void UpdateResults(call::CallState& cs, const data::GameRecord& game, int32_t game_number,
                   bool ended, const data::GameRecord* as_stored = nullptr);

// Into `change`, after the removal of the game that stood at `removed_at`:
// the user record at `winner_at` as that removal leaves it, with a win.
void CreditWinner(data::SharedRecordFile& users, data::IntentLog& change, int32_t winner_at,
                  int32_t removed_at);

}  // namespace vorlan::bulletins
