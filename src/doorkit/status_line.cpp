// Time left, the status line and the minute tick.
#include "doorkit/status_line.h"

#include <string>
#include <vector>

#include "doorkit/door_context.h"
#include "platform/program_end.h"

namespace vorlan::doorkit {

namespace {

constexpr int kStatusRow = 24;
constexpr int kScreenWidth = 80;
constexpr uint8_t kGreen = 2;
constexpr uint8_t kRed = 4;
constexpr uint8_t kYellow = 14;

void Put(std::vector<platform::StatusCell>& cells, std::string_view text, std::size_t width,
         uint8_t fg) {
  for (std::size_t i = 0; i < width; ++i) {
    char c = i < text.size() ? text[i] : ' ';
    cells.push_back({c, fg, kGreen});
  }
}

}  // namespace

namespace {

int16_t MinutesBetween(int16_t hour, int16_t minute, const platform::DateTime& now) {
  int h = now.Hour;
  int m = now.Minute;
  if (h == hour && m == minute) return 0;
  if (h == hour) return static_cast<int16_t>(m - minute);
  if (h < hour) h += 24;
  return static_cast<int16_t>((h - hour) * 60 + m - minute);
}

int16_t MinutesLeftAt(DoorContext& door, const platform::DateTime& now) {
  return static_cast<int16_t>(door.Info.TimeAllowed -
                              MinutesBetween(door.StartHour, door.StartMinute, now));
}

}  // namespace

int16_t MinutesSince(DoorContext& door, int16_t hour, int16_t minute) {
  return MinutesBetween(hour, minute, door.Clock.Now());
}

int16_t MinutesLeft(DoorContext& door) {
  return MinutesLeftAt(door, door.Clock.Now());
}

void ShowStatusLine(DoorContext& door, const DoorInfo& info, int16_t time_left) {
  door.Line.LocalScreen().SaveCursor();
  std::string name = info.CallerName.substr(0, 20);
  std::string time = std::to_string(time_left);
  // The board's own figure where it gave one: a speed beyond 16 bits (115200)
  // is shown as given, not as the port field keeps it.
  uint32_t baud = info.BoardSpeed != 0 ? info.BoardSpeed : info.PortSpeed;
  std::string speed = info.LocalMode ? "LOCAL" : std::to_string(baud) + " Baud";
  std::vector<platform::StatusCell> cells;
  cells.reserve(kScreenWidth);
  Put(cells, name, 21, kYellow);
  Put(cells, "|", 1, kRed);
  Put(cells, "Time left=", 10, kYellow);
  Put(cells, time.substr(0, 5), 6, kYellow);
  Put(cells, "|", 1, kRed);
  Put(cells, "F1=Close door", 13, kYellow);
  Put(cells, "|", 1, kRed);
  Put(cells, "F2=Drop carrier", 15, kYellow);
  Put(cells, "|", 1, kRed);
  Put(cells, speed.substr(0, 11), 11, kYellow);
  door.Console.DrawStatusLine(kStatusRow, cells);
  door.Line.LocalScreen().RestoreCursor();
}

void StartWait(DoorContext& door) {
  door.IdleCount = 0;
  door.ShownMinutesLeft = MinutesLeft(door);
}

bool MinuteTick(DoorContext& door) {
  int16_t left = MinutesLeft(door);
  if (left == door.ShownMinutesLeft && left >= 0) return false;
  door.ShownMinutesLeft = left;
  ShowStatusLine(door, door.Info, left);
  ++door.IdleCount;
  return door.IdleCount == door.IdleMinutes;
}

void MinuteTickOrEnd(DoorContext& door) {
  // Once the time is overstayed every poll counts as a minute change; the
  // idle count would then run up to the limit at full speed, or never meet
  // a limit of 0, redrawing the status line on every poll. The call ends at
  // once instead.
  const bool idle = MinuteTick(door);
  if (door.ShownMinutesLeft < 0) platform::EndProgram(platform::EndReason::TimeUsedUp);
  if (idle) platform::EndProgram(platform::EndReason::Idle, std::to_string(door.IdleMinutes));
}

void IdleWait(DoorContext& door) {
  // One reading of the clock decides: if the minute has turned since the
  // tick last looked, return at once so the tick sees the change; otherwise
  // sleep until the next turn. Once the time is overstayed every poll counts
  // as a change, so there is nothing to wait for.
  platform::DateTime now = door.Clock.Now();
  int16_t left = MinutesLeftAt(door, now);
  if (left < 0 || left != door.ShownMinutesLeft) return;
  door.Console.WaitForInput(platform::MillisecondsToNextMinute(now), door.Port.WaitHandle());
}

}  // namespace vorlan::doorkit
