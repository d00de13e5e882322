// The check command: the data files checked (and mended) without a call.
#include "driver/check_command.h"

#include <cstdio>

#include "call/call_state.h"
#include "doorkit/serial/caller_port.h"
#include "league/league_config.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/end_reason.h"
#include "platform/program_end.h"
#include "upkeep/data_check.h"

namespace vorlan::driver {

namespace {
constexpr const char* kCheckUsageLine = "usage: vorlan check [--repair]\n";
}  // namespace

int RunCheckCommand(const std::vector<std::string>& args) {
  bool repair = false;
  for (const std::string& a : args) {
    if (a == "--repair") {
      repair = true;
    } else if (a == "--help") {
      std::fputs(kCheckUsageLine, stdout);
      return 0;
    } else {
      std::fputs(("vorlan check: unknown option " + a + "\n" + kCheckUsageLine).c_str(), stderr);
      return kCheckUsage;
    }
  }
  upkeep::DataCheck result;
  try {
    // The console shows only a lock wait's lines, while another node holds a file.
    platform::TerminalConsole console;
    doorkit::SerialCallerPort port;
    platform::SystemClock clock;
    call::CallState cs(console, port, clock);
    cs.LockingOn = true;  // other nodes may be in a call
    // A board of a league holds other boards' open games, with no player of its own.
    cs.LeagueOn = league::LoadLeagueConfig(league::LeagueRole::Either).Config.has_value();
    result = upkeep::CheckDataFiles(cs, repair);
  } catch (const platform::ProgramEnd& e) {
    std::fputs(
        ("vorlan check: " + (e.Message.empty() ? platform::EndLine(e) : e.Message) + "\n").c_str(),
        stderr);
    return kCheckUsage;
  }
  if (!result.Readable) {
    std::fputs("vorlan check: no vorlstat.dat here or along PATH\n", stderr);
    return kCheckUsage;
  }
  for (const std::string& p : result.Problems) std::printf("%s\n", p.c_str());
  for (const std::string& r : result.Repairs) std::printf("repaired: %s\n", r.c_str());
  if (result.Problems.empty()) std::printf("the data files are whole and agree\n");
  return result.Problems.empty() ? kCheckClean : kCheckFoundProblems;
}

}  // namespace vorlan::driver
