// What every tool answers alike on its command line.
#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlan::tools {

// A lone --help (or -h) prints `usage`, a lone --version "`name` `version`", and the tool then
// ends with the exit code answered here; for any other arguments the answer is empty.
inline std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& args,
                                              std::string_view name, std::string_view usage,
                                              std::string_view version) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << usage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << name << " " << version << "\n";
    return 0;
  }
  return std::nullopt;
}

}  // namespace vorlan::tools
