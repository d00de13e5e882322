// The league subcommand: its options, its quiet call state, and its report.
#include "league/league_command.h"

#include <cstdio>
#include <map>
#include <memory>

#include "call/call_state.h"
#include "doorkit/serial/caller_port.h"
#include "league/bso_transport.h"
#include "league/directory_transport.h"
#include "league/league_config.h"
#include "league/league_init.h"
#include "league/tosser.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/outbound_files.h"
#include "platform/program_end.h"
#include "strings/numbers.h"

namespace vorlan::league {

namespace {

// Nobody watches a toss: the door's lock-wait lines and the like go nowhere.
class QuietConsole : public platform::Console {
 public:
  void Write(std::string_view) override {}
  void DrawStatusLine(int, const std::vector<platform::StatusCell>&) override {}
  // Answering false here and 0 from ReadKey means that no code using this console gets a key press
  // from it.
  bool KeyWaiting() override { return false; }
  uint8_t ReadKey() override { return 0; }
  void WaitForInput(int, int) override {}
};

constexpr int kRefused = 1;
constexpr int kUsage = 2;

// Lines 2 and 3 of vorlan.cfg: the turns per game and the days a game is
// kept, which an offered game carries to the other boards.
void ReadGameSettings(call::GameSettings& settings) {
  const std::string path = platform::FindFile("vorlan.cfg");
  if (path.empty()) return;
  platform::TextReader config;
  config.Open(path);
  // At most three lines are read. A shorter file, or a line that does not parse, leaves the
  // matching setting at the value it had.
  std::vector<std::string> lines;
  while (!config.Eof() && lines.size() < 3) lines.push_back(config.ReadLine());
  if (lines.size() > 1) {
    if (auto n = strings::ParseSettingNumber(lines[1], 8))
      settings.TurnsPerGame = static_cast<uint8_t>(*n);
  }
  if (lines.size() > 2 && !lines[2].empty()) {
    if (auto n = strings::ParseSettingNumber(lines[2], 8))
      settings.DaysKeepGames = static_cast<uint8_t>(*n);
  }
}

// The transport league.cfg names: the plain directories or the mailer's outbound.
std::unique_ptr<Transport> MakeTransport(const LeagueConfig& config) {
  // Both transports get resolved paths, so the choice below changes only how packets travel.
  const std::string inbound = platform::ResolvePath(config.Inbound);
  const std::string outbound = platform::ResolvePath(config.Outbound);
  if (config.Mailer.Transport == TransportKind::kBinkley) {
    return std::make_unique<BsoTransport>(MakeBsoSettings(config.Mailer, inbound, outbound));
  }
  return std::make_unique<DirectoryTransport>(inbound, outbound);
}

// What `status` adds for the mailer: where packets go and what still waits for it.
std::string MailerStatus(const LeagueConfig& config) {
  const MailerSettings& m = config.Mailer;
  // With plain directories the answer is empty, and the status text stays as StatusText made it.
  if (m.Transport != TransportKind::kBinkley) return {};
  std::string out = "Mailer: binkley, this board " + FormatFtnAddress(*m.Address) + ", outbound " +
                    m.Outbound + "\n";
  // Only Spooled is called on this transport. Inbound or Flush would list waiting packets in the
  // flow files, which a status report must not do.
  BsoTransport bso(MakeBsoSettings(m, platform::ResolvePath(config.Inbound),
                                   platform::ResolvePath(config.Outbound)));
  const std::map<std::string, int> waiting = bso.Spooled();
  // Going through the configured nodes, not through `waiting`, also shows boards with an empty
  // spool; Spooled leaves those out, so a board not found there counts as 0.
  for (const auto& [board, address] : m.Nodes) {
    auto it = waiting.find(board);
    out += "  " + board + " at " + FormatFtnAddress(address) + ": " +
           std::to_string(it == waiting.end() ? 0 : it->second) +
           " packet(s) waiting for the mailer";
    const FlowPaths paths = FlowPathsFor(m.Outbound, m.OutboundZone(), address, m.Flavour);
    // The flag's presence is all that is looked at. That cannot tell a running session from a
    // leftover flag, so the text names both.
    if (platform::PathExists(paths.busy)) {
      out += "; busy flag " + paths.busy + " (a session now, or left by a crash)";
    }
    out += "\n";
  }
  return out;
}

}  // namespace

std::string LeagueUsageText() {
  return "Usage: vorlan league toss [--hub]     apply arrived packets, send what is due\n"
         "       vorlan league status [--hub]   the queue, the last toss, the boards heard from\n"
         "       vorlan league init --hub ... | --join FILE ...\n"
         "                                      write league.cfg and the binkd lines (man vorlan)\n"
         "Run in the door's directory, beside league.cfg.\n";
}

// Checks the words first, then loads league.cfg, and only then either prints the status or runs
// one toss. Each failure prints its message and returns its exit code at that point, so later
// steps can count on a valid command and a loaded configuration.
int RunLeagueCommand(const std::vector<std::string>& args) {
  // Init comes before the loop because its own words, such as --join, would be refused there as
  // unknown, and before league.cfg is loaded because init is what writes that file.
  if (!args.empty() && args[0] == "init") {
    return RunLeagueInit(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::string command;
  bool hub = false;
  // Words are taken in order and --hub may stand on either side of the command. A second command
  // is an unknown word, since `command` is no longer empty: "toss status" is refused at "status".
  // --help wins only over what follows it.
  for (const std::string& a : args) {
    if (a == "--help") {
      std::fputs(LeagueUsageText().c_str(), stdout);
      return 0;
    }
    if (a == "--hub")
      hub = true;
    else if (command.empty() && (a == "toss" || a == "status"))
      command = a;
    else {
      std::fputs(("vorlan league: unknown word \"" + a + "\"\n" + LeagueUsageText()).c_str(),
                 stderr);
      return kUsage;
    }
  }
  if (command.empty()) {
    std::fputs(LeagueUsageText().c_str(), stderr);
    return kUsage;
  }
  const LeagueConfigResult loaded = LoadLeagueConfig(hub ? LeagueRole::Hub : LeagueRole::Member);
  if (!loaded.Config) {
    std::fputs(("vorlan league: " +
                (loaded.Missing ? std::string("no league.cfg here: this board is in no league")
                                : loaded.Error) +
                "\n")
                   .c_str(),
               stderr);
    return kRefused;
  }
  const LeagueConfig& config = *loaded.Config;
  // Status ends here, before any call state is built or a toss is started.
  if (command == "status") {
    std::fputs((StatusText(config, hub) + MailerStatus(config)).c_str(), stdout);
    return 0;
  }

  // These three are declared before `cs`, which is built on them, so they are destroyed after it.
  QuietConsole console;
  doorkit::NoCallerPort port;
  platform::SystemClock clock;
  call::CallState cs(console, port, clock);
  cs.LockingOn = true;
  // Locking and the game settings have to be in `cs` before Toss is handed it.
  ReadGameSettings(cs.Settings);
  std::unique_ptr<Transport> transport = MakeTransport(config);
  TossResult r;
  // A ProgramEnd thrown during the toss becomes a message and exit code 1 instead of leaving this
  // function.
  try {
    r = Toss(cs, config, *transport, hub);
  } catch (const platform::ProgramEnd& e) {
    std::fputs(("vorlan league: " + e.Message + "\n").c_str(), stderr);
    return kRefused;
  }
  // Toss also reports failure through its result; the counts are printed only when this text is
  // empty.
  if (!r.Error.empty()) {
    std::fputs(("vorlan league: " + r.Error + "\n").c_str(), stderr);
    return kRefused;
  }
  // Bad packets are reported but do not change the exit code: a toss that set some aside still
  // answers 0.
  std::fprintf(stdout,
               "toss: %d message(s) applied, %d packet(s) sent, %d bad packet(s) set aside\n",
               r.Applied, r.Sent, r.Bad);
  return 0;
}

}  // namespace vorlan::league
