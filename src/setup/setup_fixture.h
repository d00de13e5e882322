// A sysop at a scripted keyboard, for the setup utility's tests: keys come in
// bursts, and a burst is typed only when the utility waits for a key, as a
// sysop types after reading the screen. A key that is merely looked for
// (the pause prompt's) does not bring the next burst.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "setup/local_screen.h"
#include "support/fakes.h"
#include "support/record_bytes.h"

namespace vorlan::setup {

class ScriptedConsole : public testing::FakeConsole {
 public:
  explicit ScriptedConsole(testing::FakeClock& clock) : FakeConsole(clock) {}
  uint8_t ReadKey() override {
    if (keys.empty()) NextBurst();
    return FakeConsole::ReadKey();
  }
  void WaitForInput(int timeout_ms, int other_fd) override {
    if (keys.empty()) NextBurst();
    FakeConsole::WaitForInput(timeout_ms, other_fd);
  }
  std::deque<std::string> bursts;

 private:
  void NextBurst() {
    if (bursts.empty()) return;
    Type(bursts.front());
    bursts.pop_front();
  }
};

struct SetupScreen {
  explicit SetupScreen(std::vector<std::string> keys = {}) {
    for (auto& k : keys) console.bursts.push_back(std::move(k));
  }
  testing::FakeClock clock;
  ScriptedConsole console{clock};
  LocalScreen screen{console, clock};
};

using testing::Visible;

}  // namespace vorlan::setup
