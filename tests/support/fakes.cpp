// Test twins of the door's outside world.
#include "support/fakes.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/program_end.h"

namespace vorlan::testing {

namespace fs = std::filesystem;

// Gives the door's code a clock, a console, a caller's line and a working directory that the test
// controls. A console wait with no key queued moves the shared clock on instead of sleeping, and
// OutOfKeys ends a test whose keys have run out. What the door sends or draws piles up in public
// members for the test to read.
void FakeClock::Set(int year, int month, int day, int hour, int minute, int second) {
  now_ = {year, month, day, hour, minute, second, 0};
}

void FakeClock::Advance(int ms) {
  // Good enough for tests: carries milliseconds up to hours and across
  // midnight (the date does not change).
  long total = now_.Millisecond + ms;
  // Adding 1500 ms to 10:59:59.000 leaves 500 here and carries one second, which makes 60 and
  // carries on up to 11:00:00.500.
  now_.Millisecond = static_cast<int>(total % 1000);
  long secs = now_.Second + total / 1000;
  now_.Second = static_cast<int>(secs % 60);
  long mins = now_.Minute + secs / 60;
  now_.Minute = static_cast<int>(mins % 60);
  long hours = now_.Hour + mins / 60;
  now_.Hour = static_cast<int>(hours % 24);
}

void FakeConsole::DrawStatusLine(int, const std::vector<platform::StatusCell>& cells) {
  std::string text;
  for (const auto& c : cells) text += c.Ch;
  status_lines.push_back(text);
  status_cells.push_back(cells);
}

uint8_t FakeConsole::ReadKey() {
  if (keys.empty()) throw OutOfKeys{};
  // Only waits in a row count as a stall, so a key read starts the count afresh.
  idle_waits_ = 0;
  uint8_t k = keys.front();
  keys.pop_front();
  return k;
}

void FakeConsole::WaitForInput(int timeout_ms, int) {
  if (!keys.empty()) return;
  // A negative timeout means waiting without end, which no clock step can stand in for.
  if (timeout_ms < 0 || ++idle_waits_ > max_idle_waits) throw OutOfKeys{};
  clock_.Advance(timeout_ms);
}

void FakePort::SendString(bool fossil, std::string_view s) {
  sent += s;
  fossil_flags.push_back(fossil);
}

void FakePort::SendChar(bool fossil, char ch) {
  sent += ch;
  fossil_flags.push_back(fossil);
}

uint8_t FakePort::ReadChar(bool) {
  // CharReady tells an empty queue from a queued zero byte.
  if (incoming.empty()) return 0;
  uint8_t b = incoming.front();
  incoming.pop_front();
  return b;
}

TestDoor::TestDoor() {
  door.Info.CallerName = "JOHN SMITH";
  door.Info.TimeAllowed = 60;
  door.Info.LocalMode = true;
  door.StartHour = 10;  // the fake clock starts at 10:00
}

TempDir::TempDir() {
  previous_ = fs::current_path().string();
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() / ("vorlan-test-" + std::to_string(rd()));
    // False means the name is taken, so another is drawn and an existing directory is not adopted.
    if (fs::create_directory(p)) {
      path_ = p.string();
      break;
    }
  }
  fs::current_path(path_);
}

TempDir::~TempDir() {
  // The error-code overloads keep the destructor from throwing; the directory is left before it is
  // removed.
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, std::string_view bytes) const {
  fs::path p = fs::path(path_) / name;
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& name) const {
  // A missing file reads as an empty string; Exists tells the two apart.
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::Exists(const std::string& name) const {
  return fs::exists(fs::path(path_) / name);
}

}  // namespace vorlan::testing
