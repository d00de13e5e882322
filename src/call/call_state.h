// The state of one call, owned by the driver for the run and passed to every
// part of the game: the door kit's context, the settings from vorlan.cfg, the
// command-line flags, the files the call went on without and the menu loop,
// over the data layer's share of the call (data/call_records.h: the date,
// locking, the caller's record and the game table).
//
// The call folder sits above the door kit and the data layer, which it joins;
// the game, the results and the driver sit above it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/call_records.h"
#include "doorkit/door_context.h"

namespace vorlan::call {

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

// The command line's words and options (LockingOn, which the data files
// use, is with them in CallRecords).
struct CallOptions {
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
};

// The main menu's loop: the letters it offers, the key read, and the quit.
struct MenuLoop {
  std::string MenuLetters;
  uint8_t MenuKey = 0;
  bool QuitRequested = false;
};

// The parts are bases, so that the data files' operations take the call as
// it is (as its CallRecords) and every field reads as the call's own.
struct CallState : data::CallRecords, CallOptions, MenuLoop {
  // Tells the caller of each wait for a shared file on his screen.
  CallState(platform::Console& console, doorkit::CallerPort& port, platform::Clock& clock);
  // The waits hold this call: it stays where it was made.
  CallState(const CallState&) = delete;
  CallState& operator=(const CallState&) = delete;

  doorkit::DoorContext Door;
  GameSettings Settings;

  // Files the call could not use and went on without (a picture that is a
  // FIFO, a help file too big to read): each was told to the sysop, and the
  // call log's line names them.
  std::vector<std::string> Troubles;

  // The door's line (Door.Line) for short: the caller and the local screen.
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

}  // namespace vorlan::call
