// What the door kit works with during a call: the local console, the
// caller's line, the clock, the caller's record and the values the minute
// tick keeps. The driver owns one for the run; tests build their own with
// in-memory twins of the console, line and clock.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "doorkit/door_info.h"
#include "doorkit/door_line.h"
#include "doorkit/serial/caller_port.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace vorlan::doorkit {

inline constexpr uint16_t kExtendedKey = 0x100;

// What the caller's terminal shows: the door's CP437 bytes as they are, or
// UTF-8 (the door translates its output and reads UTF-8 keys).
enum class Charset { Cp437, Utf8 };

struct DoorContext {
  DoorContext(platform::Console& console, CallerPort& port, platform::Clock& clock)
      : Console(console), Port(port), Clock(clock) {}
  // The line holds this context: it stays where it was made.
  DoorContext(const DoorContext&) = delete;
  DoorContext& operator=(const DoorContext&) = delete;

  platform::Console& Console;
  CallerPort& Port;
  platform::Clock& Clock;

  DoorInfo Info;

  // Clock time when the door started: the reference for the time left.
  int16_t StartHour = 0;
  int16_t StartMinute = 0;
  // Minute tick state: the minutes last shown, and minute changes seen
  // without a key in the current wait.
  int16_t ShownMinutesLeft = 0;
  uint16_t IdleCount = 0;
  uint16_t IdleMinutes = 3;

  // Keys taken from the caller's line but not yet delivered: plain bytes,
  // and decoded key sequences as kExtendedKey | scan code.
  std::deque<uint16_t> CallerKeys;
  // A key taken from the local keyboard but not yet delivered, extended
  // ones as kExtendedKey | scan code.
  std::optional<uint16_t> LocalKeyTaken;

  Charset CallerCharset = Charset::Cp437;

  // The route of every screen call: where the caller is, and the local
  // screen beside him.
  DoorLine Line{*this};
};

}  // namespace vorlan::doorkit
