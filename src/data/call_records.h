// The data layer's share of one call: how the shared files are reached (the
// waits for a refused lock and whether files are locked at all), the date of
// the run, the caller's user record and the game table as the menu last
// loaded it. The call's state (call/call_state.h) holds it beside the door's
// context; the data files' operations take only this part.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/file_access.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "platform/clock.h"

namespace vorlan {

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
};

}  // namespace vorlan
