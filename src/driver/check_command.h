// vorlan check [--repair]: the sysop's check of the data files in the
// current directory (and along PATH, as the door finds them), as plain lines
// on standard output.
#pragma once

#include <string>
#include <vector>

namespace vorlan::driver {

// Exit codes: nothing wrong; something wrong (with --repair: mended, as the
// lines say); a wrong option or no data files to check.
inline constexpr int kCheckClean = 0;
inline constexpr int kCheckFoundProblems = 1;
inline constexpr int kCheckUsage = 2;

// The words after "check" on the command line.
int RunCheckCommand(const std::vector<std::string>& args);

}  // namespace vorlan::driver
