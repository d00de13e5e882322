// `vorlan league init`: the files a board needs to start a league (the hub)
// or join one (a member) over binkd, from options or, for what the options
// leave out, from questions.
//
//   hub:    init --hub --board HUB --name "League Hub" --ftn-address 21:1/1
//                --host hub.example.org:24554 --member LAIR=21:1/2 ...
//   member: init --join LAIR.join --name "Dragon's Lair"
//   both:   [--inbound DIR] [--outbound DIR] [--ftn-outbound DIR]
//
// The hub's init makes a league key and a session password for every member
// and writes league.cfg, league-binkd.inc (the binkd.cfg lines, passwords
// included) and one joining file per member, <ID>.join, with what that
// member's init needs: its board id and address, the hub's, the key, the
// session password. Every file is written new with mode 0600, and none that
// exists is replaced. What is printed never holds a key or a password: the
// binkd lines show SESSION-PASSWORD where the file has the password.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlan::league {

inline constexpr const char* kDefaultLeagueInbox = "/var/spool/ftn/vorlan-in";
inline constexpr const char* kDefaultLeagueSpool = "/var/spool/ftn/vorlan-spool";
inline constexpr const char* kDefaultFtnOutbound = "/var/spool/ftn/vorlan";
inline constexpr const char* kBinkdIncludeName = "league-binkd.inc";
inline constexpr const char* kPasswordShown = "SESSION-PASSWORD";

struct InitFile {
  std::string name;
  std::string text;
};

struct InitPlan {
  std::vector<InitFile> files;  // to write, each new and 0600
  std::string shown;            // what to print once they are written
  std::string error;            // set: nothing is written
};

// Asks one question; nothing when no answer comes (end of input).
using Ask = std::function<std::optional<std::string>(const std::string& question)>;

// Secret bytes: `n` random bytes (empty on failure).
using RandomSource = std::function<std::string(std::size_t n)>;

// Works out the files from the command line after "init". `read_file`
// answers the text of the joining file (nothing when it cannot be read).
InitPlan PlanLeagueInit(
    const std::vector<std::string>& args, const Ask& ask, const RandomSource& random,
    const std::function<std::optional<std::string>(const std::string&)>& read_file);

// Runs `vorlan league init` in the current directory: plans, writes every
// file or none, prints. Answers the exit status.
int RunLeagueInit(const std::vector<std::string>& args);

}  // namespace vorlan::league
