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

// What the screen shows of the output: the text without its escape sequences.
inline std::string Visible(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~')) ++i;
      continue;
    }
    out += bytes[i];
  }
  return out;
}

}  // namespace vorlan::setup
