// Choosing the caller's host line.
#include "driver/caller_line.h"

#include <string>

#include "doorkit/output.h"
#include "platform/host_line.h"
#include "platform/program_end.h"

namespace vorlan {

void ChooseCallerLine(CallState& cs) {
  DoorInfo& info = cs.Door.Info;
  if (cs.SetupRan) return;  // the setup utility is for the keyboard
  std::string line;
  if (cs.StdioOption) {
    line = "stdio";
  } else if (!cs.ConnectOption.empty()) {
    line = "tcp:" + cs.ConnectOption;
  } else if (info.CommType == kCommSocket) {
    if (info.CommHandle < 0) {
      const std::string text =
          "DOOR32.SYS names no socket (handle -1): start the door with --connect HOST:PORT "
          "or --stdio";
      SendLine(cs.Door, false, true, true, text);
      platform::EndProgram(platform::EndReason::ConfigurationError, text);
    }
    line = "socket:" + std::to_string(info.CommHandle);
  } else {
    return;
  }
  info.LocalMode = false;
  if (info.ComPort < 1 || info.ComPort > 4) info.ComPort = 1;
  platform::SetHostLineName(info.ComPort, line);
}

}  // namespace vorlan
