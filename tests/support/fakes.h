// In-memory twins of the console, the caller's line and the clock, and a
// temporary working directory, for unit tests of the door's Parts.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "doorkit/door_context.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace vorlan::testing {

// A clock the test sets. Delay advances it.
class FakeClock : public platform::Clock {
 public:
  platform::DateTime Now() override { return now_; }
  void Delay(int ms) override {
    delays.push_back(ms);
    Advance(ms);
  }
  void Set(int year, int month, int day, int hour, int minute, int second = 0);
  void Advance(int ms);
  std::vector<int> delays;

 private:
  platform::DateTime now_{2026, 12, 22, 10, 0, 0, 0};
};

// Thrown when a test's door would wait for ever for a key it never gets.
struct OutOfKeys {};

// The local screen and keyboard in memory. Waiting with no key queued moves
// the clock on by the wait's timeout, so minute ticks happen as in a real
// call; after `max_idle_waits` such waits in a row the test has stalled.
class FakeConsole : public platform::Console {
 public:
  explicit FakeConsole(FakeClock& clock) : clock_(clock) {}
  void Write(std::string_view bytes) override { output += bytes; }
  void DrawStatusLine(int row, const std::vector<platform::StatusCell>& cells) override;
  bool KeyWaiting() override { return !keys.empty(); }
  uint8_t ReadKey() override;
  void WaitForInput(int timeout_ms, int other_fd) override;

  void Type(std::string_view text) {
    for (char c : text) keys.push_back(static_cast<uint8_t>(c));
  }
  void TypeExtended(uint8_t scan) {
    keys.push_back(0);
    keys.push_back(scan);
  }
  // Takes what was written so far.
  std::string Take() {
    std::string s;
    s.swap(output);
    return s;
  }

  std::string output;
  std::deque<uint8_t> keys;
  std::vector<std::string> status_lines;  // text of every status line drawn
  std::vector<std::vector<platform::StatusCell>> status_cells;
  int max_idle_waits = 10000;

 private:
  FakeClock& clock_;
  int idle_waits_ = 0;
};

// The caller's line in memory: what was sent (with the driver flag of each
// send) and the bytes the caller will type.
class FakePort : public doorkit::CallerPort {
 public:
  void SendString(bool fossil, std::string_view s) override;
  void SendChar(bool fossil, char ch) override;
  bool CharReady(bool) override { return !incoming.empty(); }
  uint8_t ReadChar(bool) override;
  void DropCarrier(bool fossil) override { drops.push_back(fossil); }

  std::string sent;
  std::vector<bool> fossil_flags;  // one per send
  std::deque<uint8_t> incoming;
  std::vector<bool> drops;
};

// A door context over the fakes, local mode by default.
struct TestDoor {
  TestDoor();
  FakeClock clock;
  FakeConsole console{clock};
  FakePort port;
  doorkit::DoorContext door{console, port, clock};
};

// Makes a fresh temporary directory the current directory for the test's
// lifetime and removes it afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file (bytes as given) relative to the directory.
  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace vorlan::testing
