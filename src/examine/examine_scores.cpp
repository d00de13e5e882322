// The examine-scores menu and the help file.
#include "examine/examine_scores.h"

#include <string>
#include <string_view>

#include "doorkit/door_context.h"
#include "doorkit/highlight_key.h"
#include "doorkit/keys.h"
#include "doorkit/status_line.h"
#include "examine/show_text_file.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"

namespace vorlan::examine {

namespace {

constexpr uint8_t kMenuLastRow = 24;
constexpr int16_t kMenuRowsDown = 12;
constexpr std::string_view kChoices = "TSWQY";
// With the league on, L shows the league's top ten as well.
constexpr std::string_view kLeagueChoices = "TSWQYL";

struct Bulletin {
  char key;
  const char* file;
  const char* missing;
};

// Holds just the keys whose file name is fixed; Q, L and Y are handled in ExamineScores before the
// table is searched.
constexpr Bulletin kBulletins[] = {
    {'T', "topten.bul", "Topten file not found"},
    {'S', "vorlan.sco", "Scoreboard file not found"},
    {'W', "winners.bul", "winners file not found"},
};

// Waits for one of the menu's keys, counting idle minutes as every menu does.
char WaitForChoice(call::CallState& cs, std::string_view choices) {
  doorkit::DoorContext& door = cs.Door;
  StartWait(door);
  ShowStatusLine(door, door.Info, door.ShownMinutesLeft);
  uint8_t key = 0;
  for (;;) {
    // The first pass has key 0 and falls through to the waiting. A key read below is tested here
    // before the time is checked again, so a valid one is still taken.
    const char up = strings::UpperChar(key);
    if (up != 0 && choices.find(up) != std::string_view::npos) return up;
    MinuteTickOrEnd(door);
    if (MinutesLeft(door) < 1) platform::EndProgram(0);
    if (const uint8_t next = KeyOrIdleWait(door); next != 0) key = next;
  }
}

}  // namespace

void ExamineScores(call::CallState& cs) {
  for (;;) {
    cs.ClearLines(1, 1, kMenuLastRow);
    cs.Down(kMenuRowsDown);
    std::string menu =
        cs.LeagueOn
            ? "Show [T]opten, [L]eague top ten, [S]coreboard, [W]inners, [Y]our games, [Q]uit?"
            : "Show [T]opten list, [S]coreboard, [W]inners bulletin, [Y]our games, or [Q]uit?";
    for (char letter : {'T', 'S', 'W', 'Q', 'Y'}) doorkit::HighlightKey(letter, menu);
    if (cs.LeagueOn) doorkit::HighlightKey('L', menu);
    cs.SendLine("\x1b[1m\x1b[36m" + menu + "\x1b[0m");

    // Without the league, L is missing from the choices, so the wait ignores it and the L branch
    // cannot be reached.
    const char choice = WaitForChoice(cs, cs.LeagueOn ? kLeagueChoices : kChoices);
    if (choice == 'Q') return;
    if (choice == 'L') {
      ShowTextFile(cs, "leagtop.bul", "The league top ten has not come yet");
    } else if (choice == 'Y') {
      // An emptied games file is under 128 bytes, so it gives the message just as a missing one
      // does.
      ShowTextFile(cs, cs.YourGamesFileName, "You're not envolved in any games!");
    } else {
      for (const Bulletin& b : kBulletins) {
        if (b.key == choice) ShowTextFile(cs, b.file, b.missing);
      }
    }
    // The pause holds the file or its message on the screen, which the next round clears.
    cs.Down(1);
    cs.LineStart();
    cs.PausePrompt();
  }
}

void ShowHelp(call::CallState& cs) {
  cs.ClearLines(1, 1, kMenuLastRow);
  cs.SendLine("\x1b[1m\x1b[36m");
  cs.ShowStatus();
  ShowTextFile(cs, "vorlplyr.doc", "help file not found");
  cs.PausePrompt();
  cs.SendLine("\x1b[0m");
}

}  // namespace vorlan::examine
