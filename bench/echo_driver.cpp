// Runs the door kit's line editor on the process's own terminal, for the echo-latency benchmark:
// a local call with no time or idle limit in reach, one line typed until Enter.
#include <iostream>
#include <string>

#include "doorkit/door_context.h"
#include "doorkit/keys.h"
#include "doorkit/serial/caller_port.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/program_end.h"

int main() {
  vorlan::platform::TerminalConsole console;
  vorlan::doorkit::NoCallerPort port;
  vorlan::platform::SystemClock clock;
  vorlan::doorkit::DoorContext door(console, port, clock);
  door.Info.CallerName = "BENCHMARK";
  door.Info.TimeAllowed = 1000;
  door.IdleMinutes = 0;  // the idle count never reaches 0: no idle end
  const vorlan::platform::DateTime now = clock.Now();
  door.StartHour = static_cast<int16_t>(now.Hour);
  door.StartMinute = static_cast<int16_t>(now.Minute);
  door.ShownMinutesLeft = door.Info.TimeAllowed;

  int code = 0;
  try {
    console.Write("ready\r\n");
    std::string line;
    vorlan::doorkit::InputLine(door, 1, 0, line);  // a local call: the line is the local screen
    console.Write("typed " + std::to_string(line.size()) + "\r\n");
  } catch (const vorlan::platform::ProgramEnd& end) {
    code = end.Code;
    if (!end.Message.empty()) std::cerr << end.Message << "\n";
  }
  console.Restore();
  return code;
}
