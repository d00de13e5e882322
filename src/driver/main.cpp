// The door's entry point: sets up the real console, line and clock, runs
// the call, and turns every end into its exit code after the end-of-program
// handlers have put the terminal back.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "call/call_state.h"
#include "doorkit/serial/caller_port.h"
#include "doorkit/serial/uart_driver.h"
#include "driver/call_log.h"
#include "driver/check_command.h"
#include "driver/command_line.h"
#include "driver/door.h"
#include "league/league_command.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/host_line.h"
#include "platform/pc.h"
#include "platform/program_end.h"

namespace {
// The DOS run-time error for memory that could not be had.
constexpr int kHeapOverflow = 203;
// Anything else that was not foreseen still leaves the terminal as it was.
constexpr int kUnhandledException = 217;
}  // namespace

int main(int argc, char** argv) {
  using namespace vorlan;
  // Subcommands come first, by their own word.
  if (argc > 1 && std::string(argv[1]) == "check") {
    return driver::RunCheckCommand(std::vector<std::string>(argv + 2, argv + argc));
  }
  // `vorlan league ...` is the league's own work, never a call.
  if (argc > 1 && std::string(argv[1]) == "league") {
    return league::RunLeagueCommand(std::vector<std::string>(argv + 2, argv + argc));
  }
  // The options are settled before the terminal is touched: --help and a
  // refused option only print and leave.
  const char* charset_env = std::getenv("VORLAN_CALLER_CHARSET");
  driver::CommandLine cl = driver::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                    charset_env != nullptr ? charset_env : "");
  switch (cl.What) {
    case driver::CommandLine::Action::Help:
      std::fputs(driver::UsageText().c_str(), stdout);
      return 0;
    case driver::CommandLine::Action::Version:
      std::fputs(driver::VersionText().c_str(), stdout);
      return 0;
    case driver::CommandLine::Action::Error:
      // The reason comes last, so that it stays in sight below the usage
      // however far the usage scrolls.
      std::fputs((driver::UsageText() + "\nvorlan: " + cl.Error + "\n").c_str(), stderr);
      return driver::kUsageExitCode;
    case driver::CommandLine::Action::Run:
      break;
  }
  platform::InstallSignalHandlers();

  platform::ProgramEnd end{0, {}, platform::EndReason::Quit, {}};
  {
    platform::TerminalConsole console;
    platform::AtProgramEnd([&console] { console.Restore(); });
    // Run newest first: the UART is given back, then its host line.
    platform::AtProgramEnd(platform::CloseHostLines);
    vorlan::doorkit::UartInstallEndHandler();
    vorlan::doorkit::SerialCallerPort port;
    platform::SystemClock clock;
    call::CallState cs(console, port, clock);
    cs.DropFileOption = cl.DropFile;
    cs.NodeOption = cl.Node;
    cs.StdioOption = cl.Stdio;
    cs.ConnectOption = cl.Connect;
    cs.LocalOption = cl.Local;
    cs.TimeLeftOption = cl.TimeLeft;
    cs.Door.CallerCharset =
        cl.CallerUtf8 ? vorlan::doorkit::Charset::Utf8 : vorlan::doorkit::Charset::Cp437;
    const platform::DateTime started = clock.Now();
    try {
      driver::RunDoor(cs, cl.Words);
    } catch (const platform::ProgramEnd& e) {
      end = e;
    } catch (const std::bad_alloc&) {
      end = {
          kHeapOverflow, "Runtime error 203: Heap overflow", platform::EndReason::RunTimeError, {}};
    } catch (const std::exception& e) {
      end = {kUnhandledException,
             std::string("Runtime error 217: ") + e.what(),
             platform::EndReason::RunTimeError,
             {}};
    }
    platform::RunProgramEndHandlers();
    // The terminal is back: a clean screen for the shell, the reason (and
    // why a port could not be opened, when that ended the call), and last of
    // all the log, which nothing may stop.
    const std::string trouble = platform::HostLineTrouble();
    if (platform::StdioIsCallerLine()) {
      // Standard output is the caller's line: nothing more goes there. Only a
      // fault the sysop must hear of goes to standard error.
      if (!trouble.empty()) std::fputs((trouble + "\r\n").c_str(), stderr);
      if (end.Reason == platform::EndReason::RunTimeError) {
        std::fputs((end.Message + "\r\n").c_str(), stderr);
      }
    } else {
      const std::string line = platform::EndLine(end);
      console.Leave(trouble.empty() ? line : trouble + "\r\n" + line);
    }
    // What ended the door before the caller's line was open (a sysop's
    // mistake), or a fault, must reach a sysop whose board runs the door with
    // standard output on /dev/null. A run-time error on the caller's line
    // went to standard error above already.
    if (!platform::StdioIsCallerLine() && !platform::StandardOutputIsTerminal()) {
      if (end.Reason == platform::EndReason::RunTimeError ||
          end.Reason == platform::EndReason::LockGaveUp) {
        std::fputs(("vorlan: " + platform::EndLine(end) + "\n").c_str(), stderr);
      }
    }
    if (end.Reason == platform::EndReason::ConfigurationError && !end.Detail.empty() &&
        (platform::StdioIsCallerLine() || !platform::StandardOutputIsTerminal())) {
      std::fputs(("vorlan: " + end.Detail + "\n").c_str(), stderr);
    }
    std::fflush(stderr);
    driver::AppendCallLog(cs, started, end);
  }
  return end.Code;
}
