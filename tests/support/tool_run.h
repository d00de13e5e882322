// A command-line tool run as the sysop runs it, for the tools' tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vorlan::testing {

struct ToolRun {
  int code = -1;
  std::string output;  // standard output and standard error together
};

// Runs `program` with `args` (shell words) through the shell.
inline ToolRun RunTool(const std::string& program, const std::string& args) {
  const std::string command = program + " " + args + " 2>&1";
  ToolRun r;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace vorlan::testing
