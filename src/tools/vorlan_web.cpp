// vorlan-web: the door's bulletins as a web page for the board's site.
//
//   vorlan-web DIR OUT.html
//
// Reads the bulletins the door keeps in its directory DIR (TOPTEN.BUL,
// vorlan.sco and winners.bul, names matched in any letter case as the door
// matches them) and writes one static HTML page showing them as a caller
// sees them. The page is written beside OUT.html and renamed over it, so a
// web server never sends half a page. Nothing is written when a bulletin
// cannot be read whole; an absent bulletin gets a line saying so.
//
// On a board of a league (a league.cfg in DIR that the door would accept)
// the page also shows the league top ten LEAGTOP.BUL and the league games of
// the game file. Of league.cfg only the board's id is kept; its key is never
// copied out of the parse, and a refusal names the line, never a value.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "data/game_record.h"
#include "league/league_config.h"
#include "league/tosser.h"
#include "platform/clock.h"
#include "platform/directories.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"
#include "tools/bulletin_page.h"
#include "tools/league_page.h"
#include "tools/text_file.h"
#include "tools/tool_options.h"

namespace {

constexpr int kUsageError = 2;
// The door's bulletins stay far below this even on a board that has run for
// decades (a finished game adds about 130 bytes to winners.bul); a file above
// it is not a bulletin, and would make a page no browser shows.
constexpr std::size_t kMaxBulletinBytes = 16u << 20;

const char kUsage[] =
    "usage: vorlan-web DIR OUT.html\n"
    "       vorlan-web --help | --version\n"
    "\n"
    "Writes the bulletins of the door directory DIR (TOPTEN.BUL, vorlan.sco,\n"
    "winners.bul) as one static HTML page OUT.html, in the colours and box\n"
    "drawing a caller sees, for the board's web site. On a board of a league\n"
    "(a league.cfg in DIR) the page also shows the league top ten LEAGTOP.BUL\n"
    "and the league games of vorlstat.dat.\n";

struct Bulletin {
  const char* Name;     // as the door names the file
  const char* Id;       // the section's anchor
  const char* Heading;  // the section's heading
  const char* Subject;  // what the page lacks while the file is absent
};

constexpr Bulletin kBulletins[] = {
    {"TOPTEN.BUL", "topten", "Top ten players", "top ten"},
    {"vorlan.sco", "scoreboard", "Scoreboard", "scoreboard"},
    {"winners.bul", "winners", "Winners' circle", "winners"},
};

constexpr Bulletin kLeagueTopTen = {vorlan::league::kLeagueTopFileName, "league-topten",
                                    "League top ten", "league top ten"};
constexpr Bulletin kLeagueGames = {vorlan::data::kGameFileName, "league-games", "League games",
                                   "league games"};

int Usage(const std::string& why) {
  std::cerr << "vorlan-web: " << why << "\n\n" << kUsage;
  return kUsageError;
}

std::string Now() {
  const vorlan::platform::DateTime t = vorlan::platform::SystemClock().Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute);
  return text;
}

// Reads one of the door's files into the section; false (after saying
// why) when the page is not to be written.
bool ReadBulletin(const std::string& door, const Bulletin& b, const std::string& output,
                  vorlan::tools::PageSection& s) {
  const std::string path = vorlan::platform::ResolvePath(door + "/" + b.Name);
  if (vorlan::tools::SameFile(path, output)) {
    std::cerr << "vorlan-web: " << output << " is the door's " << b.Name
              << "; give the page another name\n";
    return false;
  }
  std::string bytes;
  std::string why;
  switch (vorlan::platform::ReadRegularFile(path, kMaxBulletinBytes, bytes, why)) {
    case vorlan::platform::RegularFileRead::Read:
      s.Bulletin = std::move(bytes);
      s.Missing = std::string("No ") + b.Subject + " yet (" + b.Name + " is empty).";
      return true;
    case vorlan::platform::RegularFileRead::Missing:
      s.Missing =
          std::string("No ") + b.Subject + " yet (" + b.Name + " is not in the door directory).";
      return true;
    case vorlan::platform::RegularFileRead::NotRegular:
      std::cerr << "vorlan-web: " << path << " is not a regular file; " << output
                << " not written\n";
      return false;
    case vorlan::platform::RegularFileRead::TooLarge:
      std::cerr << "vorlan-web: " << path << " is larger than " << (kMaxBulletinBytes >> 20)
                << " MiB, too large for a bulletin; " << output << " not written\n";
      return false;
    case vorlan::platform::RegularFileRead::Failed:
      std::cerr << "vorlan-web: cannot read " << path << ": " << why << "; " << output
                << " not written\n";
      return false;
  }
  return false;
}

// This board's id in the league, when DIR holds a league.cfg the door would
// accept. A refused one is named in one line and leaves the league off the
// page; nothing of the file but the id leaves this function.
std::optional<std::string> LeagueBoard(const std::string& door) {
  std::string why;
  const std::string path =
      vorlan::platform::ResolvePath(door + "/" + vorlan::league::kLeagueConfigName);
  if (vorlan::platform::EntryExists(path) && !vorlan::platform::FileExists(path)) {
    why = "league.cfg is not a regular file";  // the door takes it for no league at all
  } else {
    const auto loaded = vorlan::league::LoadLeagueConfig(vorlan::league::LeagueRole::Either, door);
    if (loaded.Config) return loaded.Config->Board;
    if (loaded.Missing) return std::nullopt;
    why = loaded.Error;
  }
  std::cerr << "vorlan-web: " << why << "; the page is made without the league\n";
  return std::nullopt;
}

int Render(const std::string& dir, const std::string& output) {
  if (!vorlan::platform::IsEnterableDirectory(dir)) {
    std::cerr << "vorlan-web: " << dir << " is not a directory; " << output << " not written\n";
    return 1;
  }
  const std::string door = vorlan::platform::ResolvePath(dir);
  std::vector<vorlan::tools::PageSection> sections;
  for (const Bulletin& b : kBulletins) {
    vorlan::tools::PageSection s{b.Id, b.Heading, std::nullopt, {}};
    if (!ReadBulletin(door, b, output, s)) return 1;
    sections.push_back(std::move(s));
  }
  if (const auto board = LeagueBoard(door)) {
    vorlan::tools::PageSection top{kLeagueTopTen.Id, kLeagueTopTen.Heading, std::nullopt, {}};
    vorlan::tools::PageSection games{kLeagueGames.Id, kLeagueGames.Heading, std::nullopt, {}};
    if (!ReadBulletin(door, kLeagueTopTen, output, top) ||
        !ReadBulletin(door, kLeagueGames, output, games))
      return 1;
    if (games.Bulletin) games.Bulletin = vorlan::tools::LeagueGamesText(*games.Bulletin, *board);
    games.Missing = "No league games in play on this board.";
    sections.push_back(std::move(top));
    sections.push_back(std::move(games));
  }
  std::string why;
  if (!vorlan::tools::ReplaceWholeFile(output, vorlan::tools::RenderBulletinPage(sections, Now()),
                                       why)) {
    std::cerr << "vorlan-web: cannot write " << output << ": " << why << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto code =
          vorlan::tools::AnswerHelpOrVersion(args, "vorlan-web", kUsage, VORLAN_VERSION))
    return *code;
  for (const std::string& a : args) {
    if (a.rfind("--", 0) == 0) return Usage("unknown option " + a);
  }
  if (args.size() != 2) return Usage("give the door directory DIR and the page OUT.html");
  if (args[0].empty() || args[1].empty()) return Usage("DIR and OUT.html may not be empty");
  return Render(args[0], args[1]);
}
