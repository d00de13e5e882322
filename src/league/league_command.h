// `vorlan league toss|status [--hub]`: the league's work outside any call,
// run by the board's scheduler in the door's directory.
#pragma once

#include <string>
#include <vector>

namespace vorlan::league {

// Runs the command given after the word "league"; answers the exit code
// (0 done, 1 the league could not run, 2 a usage error). Messages go to
// standard error, the status to standard output.
int RunLeagueCommand(const std::vector<std::string>& args);

std::string LeagueUsageText();

}  // namespace vorlan::league
