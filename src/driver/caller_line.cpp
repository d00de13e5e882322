// Choosing the caller's host line.
#include "driver/caller_line.h"

#include <string>

#include "doorkit/door_context.h"
#include "platform/host_line.h"
#include "platform/program_end.h"
#include "platform/socket_line.h"

namespace vorlan::driver {

namespace {

// Handles 0 to 2 are the door's standard input, output and error: never a
// socket the board meant for the caller.
constexpr int32_t kLastStandardHandle = 2;

}  // namespace

void ChooseCallerLine(call::CallState& cs) {
  doorkit::DoorInfo& info = cs.Door.Info;
  if (cs.SetupRan) return;  // the setup utility is for the keyboard
  if (cs.LocalOption) {
    info.LocalMode = true;
    return;
  }
  std::string line;
  if (cs.StdioOption) {
    line = "stdio";
  } else if (!cs.ConnectOption.empty()) {
    line = "tcp:" + cs.ConnectOption;
  } else if (info.CommType == doorkit::kCommSocket) {
    if (info.CommHandle < 0) {
      const std::string text =
          "DOOR32.SYS names no socket (handle -1): start the door with --connect HOST:PORT "
          "or --stdio";
      cs.Door.Line.LocalScreen().SendLine(text);
      platform::EndProgram(platform::EndReason::ConfigurationError, text);
    }
    line = "socket:" + std::to_string(info.CommHandle);
  } else if (info.CommType == doorkit::kCommLocal && info.CommHandle > kLastStandardHandle &&
             platform::IsConnectedStreamSocket(info.CommHandle)) {
    // A board that always writes comm type 0 yet hands down the caller's
    // socket: played locally, the caller would see nothing until the idle
    // limit. --local keeps such a call local.
    line = "socket:" + std::to_string(info.CommHandle);
    cs.CallerLineNote = "DOOR32.SYS comm type 0: socket " + std::to_string(info.CommHandle);
  } else {
    return;
  }
  info.LocalMode = false;
  if (info.ComPort < 1 || info.ComPort > 4) info.ComPort = 1;
  platform::SetHostLineName(info.ComPort, line);
}

}  // namespace vorlan::driver
