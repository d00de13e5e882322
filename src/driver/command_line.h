// The door's options, given before or among the command words.
//
// Today's boards pass the drop file's path, the node number and the caller's
// connection as options; the classic command words (SETUP, 2NODE, FOSSIL,
// OTHER.CFG) are what remains once the options are taken out, so a path that
// happens to hold "node" or ".cfg" is never read as a word.
#pragma once

#include <string>
#include <vector>

namespace vorlan::driver {

// The highest node number: "." and the number must fit a four-character node suffix.
inline constexpr int kMaxNodeNumber = 999;
// The most minutes --time-left gives: what the drop files' 16-bit field holds.
inline constexpr int kMaxTimeLeft = 32767;

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action What = Action::Run;
  std::string Error;               // why the command line was refused (Action::Error)
  std::vector<std::string> Words;  // the command words, options removed
  std::string DropFile;            // --drop-file: overrides line 1 of vorlan.cfg
  int Node = 0;                    // --node: 0 when not given
  bool Stdio = false;              // --stdio: the caller's line is standard input and output
  std::string Connect;             // --connect HOST:PORT
  int TimeLeft = -1;               // --time-left MINUTES: -1 when not given
  bool Local = false;       // --local: the sysop at the keyboard, whatever the drop file says
  bool CallerUtf8 = false;  // --caller-charset utf-8: the caller's terminal is UTF-8
};

// `charset_env` is VORLAN_CALLER_CHARSET, which --caller-charset overrides.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::string& charset_env = "");

// The text --help prints, and the one line --version prints.
std::string UsageText();
std::string VersionText();

// Exit code for a command line that was refused.
inline constexpr int kUsageExitCode = 2;

}  // namespace vorlan::driver
