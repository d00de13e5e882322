// Start-up, the main loop and the exit of one call.
#include "driver/door.h"

#include "data/dictionary_entry.h"
#include "data/game_file.h"
#include "data/game_record.h"
#include "data/user_file.h"
#include "doorkit/door_context.h"
#include "doorkit/keys.h"
#include "doorkit/serial/fossil_driver.h"
#include "doorkit/status_line.h"
#include "driver/caller_line.h"
#include "driver/configuration.h"
#include "driver/main_menu.h"
#include "driver/today.h"
#include "examine/examine_scores.h"
#include "game/caller_games.h"
#include "game/dictionary.h"
#include "game/play_computer.h"
#include "league/league_door.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/whole_file.h"
#include "strings/letter_case.h"
#include "upkeep/purge.h"

namespace vorlan::driver {

namespace {

constexpr int16_t kMinimumMinutes = 2;
constexpr int16_t kMenuRowsDown = 5;
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
// Long enough to read the warning before the title clears the screen.
constexpr int kSmallScreenNoticeMs = 3000;

// The game's screens need 80 x 25; on a smaller local terminal they break up,
// so the sysop is told once why, and the call goes on.
void WarnOfSmallScreen(doorkit::DoorContext& door) {
  const auto size = door.Console.LocalScreenSize();
  if (!size || (size->Columns >= kScreenColumns && size->Rows >= kScreenRows)) return;
  door.Line.LocalScreen().SendLine(
      "This terminal is " + std::to_string(size->Columns) + " x " + std::to_string(size->Rows) +
      "; VORLAN needs " + std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows) +
      " (columns x rows) to show the game whole.");
  door.Clock.Delay(kSmallScreenNoticeMs);
}

// Makes sure a dictionary exists; an empty one is created when there is none.
// One that exists is only opened (for reading when the door may not write
// it: a sysop's dictionary in a shared directory along PATH).
void CheckDictionary() {
  const std::string path = platform::FindFile(game::kDictionaryFileName);
  if (!path.empty()) {
    platform::RecordFile::Open(path, data::kDictionaryEntrySize).Close();
  } else {
    platform::RecordFile::OpenOrCreate(platform::ResolvePath(game::kDictionaryFileName),
                                       data::kDictionaryEntrySize)
        .Close();
  }
}

uint8_t ParityCodeFor(char parity) {
  switch (strings::UpperChar(parity)) {
    case 'E':
      return 1;
    case 'O':
      return 2;
    default:
      return 0;
  }
}

// A caller whose terminal was not reported as ANSI is asked once; N ends
// the call before the first menu.
void AskForAnsi(call::CallState& cs) {
  cs.SendLine("VORLAN uses ANSI and you're not in ANSI mode, do you want ANSI?");
  for (;;) {
    bool local_key = false;
    char key = strings::UpperChar(WaitKey(cs.Door, local_key));
    if (key == 'N') {
      cs.QuitRequested = true;
      return;
    }
    if (key == 'Y') return;
  }
}

void CarryOut(call::CallState& cs, char choice) {
  switch (choice) {
    case 'S':
      game::StartGame(cs);
      break;
    case 'C':
      game::ChallengeUser(cs);
      break;
    case 'L':
      game::PlayYourGames(cs);
      break;
    case 'P':
      game::PlayComputer(cs);
      break;
    case 'E':
      examine::ExamineScores(cs);
      break;
    case 'H':
      examine::ShowHelp(cs);
      break;
    case 'Q':
      cs.QuitRequested = true;
      break;
  }
}

}  // namespace

void ShowTitleScreen(call::CallState& cs) {
  cs.ClearScreen();
  // A name wider than the screen is cut, so the centring never moves left;
  // one that fills the row is not moved at all (a move of 0 is a move of 1).
  const auto width = static_cast<std::size_t>(kScreenColumns);
  const std::string name = cs.Settings.BbsName.substr(0, width);
  const auto indent = static_cast<int16_t>((width - name.size()) / 2);
  if (indent > 0) cs.Right(indent);
  cs.SendLine("\x1b[1m\x1b[31m" + name);
  cs.Right(11);
  cs.SendLine("\x1b[1m\x1b[32mpresents \x1b[31mVORLAN\x1b[32m V 1.7\x1b[0m\x1b[0m");
}

void MainMenuPass(call::CallState& cs) {
  doorkit::DoorContext& door = cs.Door;
  auto draw = [&cs] {
    ShowTitleScreen(cs);
    cs.Down(kMenuRowsDown);
    ShowMainMenu(cs);
  };
  draw();
  league::ShowLeagueNotices(cs);
  cs.MenuKey = 0;
  StartWait(door);
  ShowStatusLine(door, door.Info, door.ShownMinutesLeft);
  bool idle = false;  // the Q was the idle limit's, not the caller's
  for (;;) {
    if (cs.MenuKey != 0 && cs.MenuLetters.find(strings::UpperChar(cs.MenuKey)) != std::string::npos)
      break;
    const int16_t shown = door.ShownMinutesLeft;
    if (MinuteTick(door)) {
      cs.MenuKey = 'Q';
      idle = true;
    }
    if (MinutesLeft(door) < 1) platform::EndProgram(platform::EndReason::TimeUsedUp);
    // The idle limit's choice is carried out at the minute change that made
    // it, not after another wait.
    if (idle) break;
    if (door.ShownMinutesLeft != shown && GameFileChanged(cs)) {
      // Another node has started, taken or ended a game: the menu is drawn
      // again for the file as it is now, so a new open game can be taken.
      // The idle count goes on, since the caller has pressed nothing; a key
      // the old menu ignored is not taken for a choice of the new one.
      draw();
      cs.MenuKey = 0;
      ShowStatusLine(door, door.Info, door.ShownMinutesLeft);
    }
    if (const uint8_t next = KeyOrIdleWait(door); next != 0) cs.MenuKey = next;
  }
  cs.SendLine("");
  CarryOut(cs, strings::UpperChar(cs.MenuKey));
  WriteUserRecord(cs);
  if (idle) platform::EndProgram(platform::EndReason::Idle, std::to_string(door.IdleMinutes));
}

void RunDoor(call::CallState& cs, const std::vector<std::string>& words) {
  doorkit::DoorContext& door = cs.Door;
  StartCallClock(cs);

  cs.GameTableCount = 0;
  door.Line.UseFossil(false);
  cs.LockingOn = false;
  cs.QuitRequested = false;
  cs.ChallengeCountToday = 0;
  door.Info.LocalMode = true;

  WarnOfSmallScreen(door);
  ReadConfiguration(cs, words);
  league::StartLeague(cs);
  ChooseCallerLine(cs);
  cs.UserRecordNumber = 0;

  if (door.Info.TimeAllowed < kMinimumMinutes) {
    door.Line.LocalScreen().SendLine(
        "\x1b[36mNot enough time left to play. Sending you back to BBS.\x1b[0m");
    platform::EndProgram(platform::EndReason::NotEnoughTime);
  }
  CheckDictionary();
  // Temporary files of a door killed while it replaced a text file go, here
  // and beside the data files.
  platform::RemoveStaleTemporaryFiles("");
  const std::string data_dir = platform::DirectoryOf(platform::FindOrNameHere(data::kGameFileName));
  if (!data_dir.empty()) platform::RemoveStaleTemporaryFiles(data_dir);
  upkeep::PurgeInactive(cs);
  FindOrEnrolUser(cs, cs.Door.Info.CallerName);
  cs.ParityCode = ParityCodeFor(door.Info.Parity);

  bool remote = !door.Info.LocalMode;
  if (remote) {
    door.Line.UseFossil(!cs.FossilWord.empty());
    cs.FossilRelease = door.Line.ThroughFossil() && strings::UpperChar(cs.FossilWord.back()) == 'U';
    uint16_t status = 0;
    bool fossil = door.Line.ThroughFossil();  // the opening may fall back to the UART driver
    doorkit::OpenPort(fossil, door.Info.ComPort, door.Info.PortSpeed, cs.ParityCode, status);
    door.Line.UseFossil(fossil);
    if (!door.Info.AnsiCaller) AskForAnsi(cs);
  }

  while (!cs.QuitRequested) MainMenuPass(cs);

  if (remote && (!door.Line.ThroughFossil() || cs.FossilRelease))
    doorkit::ClosePort(door.Line.ThroughFossil());
}

}  // namespace vorlan::driver
