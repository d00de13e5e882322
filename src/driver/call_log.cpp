// One line per call in vorlan.log.
#include "driver/call_log.h"

#include <cstdio>

#include "data/file_access.h"
#include "doorkit/status_line.h"
#include "platform/append_line.h"
#include "platform/files.h"

namespace vorlan::driver {

namespace {

std::string NodeNumber(const call::CallState& cs) {
  // The node word's number gives the node's own suffix (".2", ".12"); a
  // board with one line, or the NODE word alone, is node 1.
  const std::string& s = cs.NodeSuffix;
  if (s.size() < 2 || s[0] != '.') return "1";
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return "1";
  }
  return s.substr(1);
}

}  // namespace

std::string CallLogLine(call::CallState& cs, const platform::DateTime& started,
                        const platform::ProgramEnd& end) {
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", started.Year, started.Month,
                started.Day, started.Hour, started.Minute);
  const std::string& caller = cs.Door.Info.CallerName;
  const int16_t minutes = MinutesSince(cs.Door, static_cast<int16_t>(started.Hour),
                                       static_cast<int16_t>(started.Minute));
  std::string line = std::string(when) + " | node " + NodeNumber(cs) + " | " +
                     (caller.empty() ? "-" : caller) + " | " + platform::EndLogText(end) + " | " +
                     std::to_string(minutes) + " min";
  if (!cs.CallerLineNote.empty()) line += " | " + cs.CallerLineNote;
  // The files the call went on without, when there were any.
  for (std::size_t i = 0; i < cs.Troubles.size(); ++i) {
    line += (i == 0 ? " | " : "; ") + cs.Troubles[i];
  }
  return line;
}

void AppendCallLog(call::CallState& cs, const platform::DateTime& started,
                   const platform::ProgramEnd& end) noexcept {
  try {
    const std::string line = CallLogLine(cs, started, end);
    platform::AppendLine(platform::ResolvePath(kCallLogFileName), line, cs.LockingOn,
                         data::kLockAttempts, [&cs] { cs.Door.Clock.Delay(data::kLockRetryMs); });
  } catch (...) {
    // Nothing about the log may reach the call.
  }
}

}  // namespace vorlan::driver
