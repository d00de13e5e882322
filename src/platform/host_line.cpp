// Which host line a COM port is connected to.
#include "platform/host_line.h"

#include <strings.h>

#include <cstdlib>

#include "platform/descriptor_line.h"

namespace vorlan::platform {

std::string HostLineName(int com) {
  std::string var = "VORLAN_COM" + std::to_string(com);
  const char* named = std::getenv(var.c_str());
  if (named != nullptr && *named != '\0') return named;
  return "/dev/ttyS" + std::to_string(com - 1);
}

std::unique_ptr<HostLine> MakeHostLine(int com) {
  std::string name = HostLineName(com);
  if (strcasecmp(name.c_str(), "stdio") == 0) return std::make_unique<StdioLine>();
  return std::make_unique<TerminalDeviceLine>(name);
}

}  // namespace vorlan::platform
