// `vorlan league toss`: one pass of a board's (or the hub's) league work.
//
//   1. The door's journal becomes messages (board_games.h).
//   2. Every packet that has arrived is checked whole; a bad one is moved
//      to the inbound folder's `bad` folder with a line in league.log and
//      changes nothing. A good one's messages are applied in each link's
//      order, once each; its acknowledgements free the outbox. The state is
//      saved before the packet file is deleted, so a kill in between applies
//      it again, harmlessly.
//   3. What is due goes out: new messages, those unacknowledged for longer
//      than resend_minutes, and an acknowledgement of what arrived.
//
// The hub is a board as well (whose callers may play, or which has none): it
// applies what is for it or for every member to its own files, passes each
// member's messages on to the board they are for (every other member for
// "*"), merges the standings (its own among them) into the league top ten,
// and sends that to every member when it changes.
#pragma once

#include <string>

#include "call/call_state.h"
#include "league/league_config.h"
#include "league/transport.h"

namespace vorlan::league {

inline constexpr const char* kLogFileName = "league.log";
inline constexpr const char* kLeagueTopFileName = "LEAGTOP.BUL";

struct TossResult {
  int Applied = 0;    // messages applied (not counting repeats and acks)
  int Bad = 0;        // packets set aside
  int Sent = 0;       // packets sent
  std::string Error;  // why the toss did not run
};

// Runs one toss in the current directory. `cs` gives the file access (its
// console is not shown to anyone).
TossResult Toss(call::CallState& cs, const LeagueConfig& config, Transport& transport, bool hub);

// The text of `vorlan league status`.
std::string StatusText(const LeagueConfig& config, bool hub);

}  // namespace vorlan::league
