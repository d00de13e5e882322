// The data layer's share of one call: how the shared files are reached (the
// waits for a refused lock and whether files are locked at all), the date of
// the run, the caller's user record, the game table as the menu last loaded
// it, and the league's note of each change to a game. The call's state (call/call_state.h) holds it
// beside the door's context; the data files' operations take only this part.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "data/file_access.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "platform/clock.h"

namespace vorlan::data {

// The changes to a game a league must hear of (its journal stores the number).
enum class GameChange : uint8_t { Start = 1, Claim = 2, Turn = 3, End = 4 };

// The date of the run, computed once at start-up.
struct CallDate {
  std::string DateText;   // MM/DD/YY
  int16_t DayOfYear = 0;  // counted without a leap day
};

struct CallRecords {
  explicit CallRecords(platform::Clock& clock) : Waits{clock, {}} {}

  // How a refused lock is waited for; the call sets who is told of a wait.
  FileWaits Waits;
  // Shared files are locked (the NODE word of the command line).
  bool LockingOn = false;

  CallDate Today;

  // The caller.
  UserRecord CurrentUser;
  int32_t UserRecordNumber = 0;
  std::string PreviousCallDate;
  std::string CallerFileName;
  std::string YourGamesFileName;
  uint8_t ChallengeCountToday = 0;

  // The game file as last loaded by the menu; GameTable[0] is entry 1.
  std::array<GameRecord, kGameTableSize> GameTable;
  uint16_t GameTableCount = 0;
  bool OpenGameAvailable = false;

  // The league, when league.cfg was read: told of every league-relevant
  // change to a game before the change is written, while the game file is
  // still locked for it (for an end: before the end is made).
  bool LeagueOn = false;
  std::function<void(GameChange, const GameRecord* before, const GameRecord& after)> LeagueNote;
  void NoteGameChange(GameChange change, const GameRecord* before, const GameRecord& after) {
    if (LeagueNote) LeagueNote(change, before, after);
  }
};

}  // namespace vorlan::data
