// Which host line a COM port is connected to.
#include "platform/host_line.h"

#include <strings.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "platform/descriptor_line.h"
#include "platform/socket_line.h"

namespace vorlan::platform {

namespace {
// An empty entry means that no name was set, so setting an empty name brings back the choice by
// environment or default.
std::array<std::string, 4> g_names_set;  // by SetHostLineName, per COM port
}  // namespace

void SetHostLineName(int com, std::string name) {
  // Ports 1 to 4 use entries 0 to 3; any other number is ignored.
  if (com >= 1 && com <= 4) g_names_set[static_cast<std::size_t>(com - 1)] = std::move(name);
}

// A name set by the program comes first, then the variable such as VORLAN_COM1, then the serial
// device, where COM 1 is /dev/ttyS0.
std::string HostLineName(int com) {
  if (com >= 1 && com <= 4 && !g_names_set[static_cast<std::size_t>(com - 1)].empty()) {
    return g_names_set[static_cast<std::size_t>(com - 1)];
  }
  std::string var = "VORLAN_COM" + std::to_string(com);
  const char* named = std::getenv(var.c_str());
  if (named != nullptr && *named != '\0') return named;
  return "/dev/ttyS" + std::to_string(com - 1);
}

std::unique_ptr<HostLine> MakeHostLine(int com) {
  std::string name = HostLineName(com);
  if (strcasecmp(name.c_str(), "stdio") == 0) return std::make_unique<StdioLine>();
  // No socket line for this name means that it is taken as the path of a terminal device.
  if (std::unique_ptr<HostLine> socket = MakeSocketLine(name)) return socket;
  return std::make_unique<TerminalDeviceLine>(name);
}

bool StandardOutputIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

void WriteToStandardError(const std::string& text) {
  // Built whole so that it goes out in one write; a failure is ignored.
  const std::string line = "vorlan: " + text + "\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace vorlan::platform
