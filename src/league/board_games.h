// A board's league games in its own files: the door's notes turned into
// messages, and other boards' messages applied to vorlstat.dat and
// vorluser.dat. Every step here runs under the game file's lock and then the
// user file's (the door's order), and every step is idempotent: it finds the
// game's record by what this board last left it as, so a step done again
// after a killed toss finds its work done and changes nothing.
//
// A league game's copy on a board is an ordinary record of vorlstat.dat; the
// players of other boards carry their board in the name field ("ANN
// LEE@LAIR", the name cut to make room), so names of two boards never meet.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "call/call_state.h"
#include "data/shared_record_file.h"
#include "league/league_config.h"
#include "league/league_state.h"
#include "league/message.h"

namespace vorlan::league {

struct BoardContext {
  call::CallState& cs;
  const LeagueConfig& config;
  LeagueState& state;
  // Queues a message made here for `to` (a board or kEveryMember).
  std::function<void(const std::string& to, MessageKind kind, const std::string& body)> queue;
  std::function<void(const std::string& line)> log;
  // Saves the state now (before an end changes this board's files).
  std::function<void()> save;
  bool bulletins_due = false;
};

// A player's name as this board's records hold it.
std::string LocalName(const std::string& name, const std::string& board, const std::string& me);

// Finishes the changes of the files a killed toss left half made (the files
// locked): the game ends, and each game's noted change of vorlstat.dat.
void ResumeChanges(BoardContext& b, data::SharedRecordFile& games, data::SharedRecordFile& users);

// Turns the door's journal into messages.
void TakeJournal(BoardContext& b, data::SharedRecordFile& games);

// Applies a game message that arrived from `origin`.
void ApplyGameMessage(BoardContext& b, const std::string& origin, MessageKind kind,
                      const GameMessage& g, data::SharedRecordFile& games,
                      data::SharedRecordFile& users);

// After the locks are released: the winners' rows of the ends made, and the
// bulletins.
void FinishBoardWork(BoardContext& b);

}  // namespace vorlan::league
