// league.cfg: the league settings of one board, beside vorlan.cfg.
//
// Lines of `key = value`; a `#` or `;` starts a comment line, blank lines
// are skipped, keys are matched without regard to letter case. The keys:
//
//   name     = Dragon's Lair   this board's league name, shown to other boards (1-20 characters)
//   board    = LAIR            this board's id in the league (1-8 letters or digits)
//   hub      = HUB             the hub's board id
//   key      = <64 hex digits> the league key this board shares with the hub (32 bytes)
//   inbound  = in              where packets for this board arrive
//   outbound = out             where packets leave (a folder per destination board)
//   resend_minutes = 60        an unacknowledged message is sent again after this long
//   member   = LAIR <64 hex>   (hub only, once per member) a member and the key it shares
//   transport, ftn_address, ftn_outbound, ftn_zone, ftn_flavour, ftn_node
//                              the FTN mailer's settings (mailer_settings.h)
//
// Relative folders are taken from the directory the door runs in. The file
// holds secrets: it must not be readable by group or others, and one that is
// is refused. A file that is missing means no league; one that is refused
// gives a message naming its line, and the door then plays without it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "league/mailer_settings.h"

namespace vorlan::league {

inline constexpr const char* kLeagueConfigName = "league.cfg";
inline constexpr std::size_t kBoardIdCapacity = 8;
inline constexpr std::size_t kLeagueNameCapacity = 20;
inline constexpr std::size_t kKeyBytes = 32;

using LeagueKey = std::array<uint8_t, kKeyBytes>;

// The key written as 64 hexadecimal digits (either case), or nothing.
std::optional<LeagueKey> ParseLeagueKey(const std::string& hex);

struct LeagueConfig {
  std::string Name;
  std::string Board;
  std::string Hub;
  LeagueKey Key{};
  std::string Inbound;
  std::string Outbound;
  int ResendMinutes = 60;
  // The hub's members and their keys.
  std::map<std::string, LeagueKey> Members;
  // How packets travel: the plain directories, or the FTN mailer (mailer_settings.h).
  MailerSettings Mailer;
};

struct LeagueConfigResult {
  std::optional<LeagueConfig> Config;  // set when the file was read and accepted
  bool Missing = false;                // no league.cfg: no league
  std::string Error;                   // why it was refused, naming the line
};

// Whose file it is to be: a member's (with its key), the hub's (with the
// members' lines), or either (the door plays on both).
enum class LeagueRole { Member, Hub, Either };

// Parses the text of a league.cfg.
LeagueConfigResult ParseLeagueConfig(const std::string& text, LeagueRole role);

// Finds league.cfg in `dir` (the current directory when empty), checks that
// only its owner may read it, and parses it; the text read is wiped after.
LeagueConfigResult LoadLeagueConfig(LeagueRole role, const std::string& dir = "");

// Reads "key = value" lines (league.cfg's and a joining file's), blanks
// around key and value removed; blank lines and lines begun with a
// character of `comments` are skipped. `take` answers why a line is refused,
// which ends the reading. Answers "line N: " and the reason, nothing when
// every line was taken.
std::optional<std::string> ReadSettingLines(
    const std::string& text, const char* comments,
    const std::function<std::optional<std::string>(const std::string& key,
                                                   const std::string& value)>& take);

// A board id as the league writes it: 1 to 8 of A-Z and 0-9.
bool IsBoardId(const std::string& id);

}  // namespace vorlan::league
