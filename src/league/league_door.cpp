// The door's side of the league.
#include "league/league_door.h"

#include "doorkit/door_context.h"
#include "league/league_config.h"
#include "league/league_journal.h"

namespace vorlan::league {

namespace {

// Long enough to read why the league is off before the title clears the screen.
constexpr int kRefusedNoticeMs = 2000;

}  // namespace

void StartLeague(call::CallState& cs) {
  const LeagueConfigResult loaded = LoadLeagueConfig(LeagueRole::Either);
  if (loaded.Missing) return;
  if (!loaded.Config) {
    // The local screen only: the caller has no business with the board's settings.
    cs.Door.Line.LocalScreen().SendLine("League off: " + loaded.Error);
    cs.Door.Clock.Delay(kRefusedNoticeMs);
    return;
  }
  cs.LeagueOn = true;
  cs.LeagueNote = [](data::GameChange change, const data::GameRecord* before,
                     const data::GameRecord& after) { AppendJournal(change, before, after); };
}

void ShowLeagueNotices(call::CallState& cs) {
  if (!cs.LeagueOn) return;
  for (const std::string& text : TakeNotices(cs.CurrentUser.UserName)) {
    cs.SendLine("\x1b[1m\x1b[33m" + text + "\x1b[0m");
  }
}

}  // namespace vorlan::league
