// The state of one call, owned by the driver for the run and passed to every
// part of the game: the door kit's context, the settings from vorlan.cfg, the
// date, the command-line flags, the caller's record and the game table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"
#include "doorkit/door_context.h"

namespace vorlan {

// The eight lines of vorlan.cfg.
struct GameSettings {
  std::string DoorFileLine;
  uint8_t TurnsPerGame = 0;
  uint8_t DaysKeepGames = 14;
  uint8_t DaysKeepUsers = 14;
  uint8_t ComputerGamesPerDay = 99;
  uint8_t GamesPerPlayer = 99;
  uint16_t IdleMinutes = 3;
  std::string BbsName;
};

// The changes to a game a league must hear of.
enum class GameChange : uint8_t { Start = 1, Claim = 2, Turn = 3, End = 4 };

// The date of the run, computed once at start-up.
struct CallDate {
  std::string DateText;   // MM/DD/YY
  int16_t DayOfYear = 0;  // counted without a leap day
};

struct CallState {
  CallState(platform::Console& console, CallerPort& port, platform::Clock& clock)
      : Door(console, port, clock) {}

  DoorContext Door;
  GameSettings Settings;
  CallDate Today;

  // Command line.
  bool LockingOn = false;
  bool FossilRelease = false;
  bool SetupRan = false;
  std::string NodeSuffix;
  std::string FossilWord;
  uint8_t ParityCode = 0;
  // The options of today's boards (--drop-file, --node, --stdio, --connect,
  // --local, --time-left).
  std::string DropFileOption;
  int NodeOption = 0;
  bool StdioOption = false;
  std::string ConnectOption;
  bool LocalOption = false;
  int TimeLeftOption = -1;  // -1: the drop file's time left
  // How the caller's line was chosen when the drop file alone did not say
  // it, for the call log; empty otherwise.
  std::string CallerLineNote;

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

  // Files the call could not use and went on without (a picture that is a
  // FIFO, a help file too big to read): each was told to the sysop, and the
  // call log's line names them.
  std::vector<std::string> Troubles;

  // The league, when league.cfg was read: told of every league-relevant
  // change to a game before the change is written, while the game file is
  // still locked for it (for an end: before the end is made).
  bool LeagueOn = false;
  std::function<void(GameChange, const GameRecord* before, const GameRecord& after)> LeagueNote;
  void NoteGameChange(GameChange change, const GameRecord* before, const GameRecord& after) {
    if (LeagueNote) LeagueNote(change, before, after);
  }

  // Main loop.
  std::string MenuLetters;
  uint8_t MenuKey = 0;
  bool QuitRequested = false;

  // The routing flags every part of the game passes: the caller's driver,
  // local mode, and echo to the local screen always on.
  bool Fossil() const { return Door.FossilInUse; }
  bool Local() const { return Door.Info.LocalMode; }
  uint8_t Port() const { return Door.Info.ComPort; }

  // Door-kit output with those flags.
  void SendText(std::string_view s);
  void SendLine(std::string_view s);
  void GotoXY(int16_t row, int16_t col);
  void ClearEol();
  void ClearScreen();
  void ClearLines(uint8_t first_row, uint8_t col, uint8_t end_row);
  void Right(int16_t n);
  void Down(int16_t n);
  void LineStart();
  // The pause prompt: fresh stop and non-stop flags, then the paged write.
  void PausePrompt();
  // The status line with the minutes left now.
  void ShowStatus();
  // Tells the sysop of a file the call goes on without: on the local screen,
  // on standard error when standard output is the caller's line, and in
  // the call log.
  void ReportTrouble(const std::string& text);
};

}  // namespace vorlan
