// A league on one machine for the end-to-end tests: a hub and three boards,
// each in its own door directory, joined by one folder of packets (every
// board's outbound; each board's inbound is its own folder there).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"
#include "door_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {

namespace fs = std::filesystem;

// A key of 32 bytes in hex, different for each seed.
inline std::string TestKey(char seed) {
  std::string hex;
  for (int i = 0; i < 32; ++i) {
    static const char* digits = "0123456789abcdef";
    const int v = (seed * 7 + i * 13) & 0xFF;
    hex += digits[v >> 4];
    hex += digits[v & 15];
  }
  return hex;
}

inline std::vector<data::GameRecord> GamesOf(const fs::path& dir) {
  return testing::GamesIn(ReadFile(dir / "vorlstat.dat"));
}

inline std::vector<data::UserRecord> UsersOf(const fs::path& dir) {
  return testing::UsersIn(ReadFile(dir / "vorluser.dat"));
}

inline const data::UserRecord* UserNamed(const std::vector<data::UserRecord>& users,
                                         const std::string& name) {
  for (const auto& u : users) {
    if (u.UserName == name) return &u;
  }
  return nullptr;
}

constexpr const char* kMenuBack = kMenuPrompt;

class LeagueTest : public ::testing::Test {
 protected:
  static constexpr const char* kBoards[] = {"A", "B", "C"};

  LeagueTest() {
    net_ = hub_.Dir() / "net";
    fs::create_directories(net_);
    std::string members;
    for (const char* b : kBoards) {
      members += std::string("member = ") + b + " " + TestKey(b[0]) + "\n";
      Installation& inst = *boards_.emplace(b, std::make_unique<Installation>()).first->second;
      InstallGallows(inst);
      config_.Line(2) = "2";  // two words each
      inst.WriteConfig(config_);
      WriteLeagueConfig(inst.Dir(), std::string("name = Board ") + b + "\nboard = " + b +
                                        "\nhub = HUB\nkey = " + TestKey(b[0]) + "\n");
    }
    WriteLeagueConfig(hub_.Dir(), "name = The Hub\nboard = HUB\nhub = HUB\n" + members);
    // The hub is a board too, with callers of its own.
    InstallGallows(hub_);
    hub_.WriteConfig(config_);
  }

  void WriteLeagueConfig(const fs::path& dir, const std::string& text) {
    const std::string id = dir == hub_.Dir() ? "HUB" : text.substr(text.find("board = ") + 8, 1);
    const std::string full = "# a test league\n" + text + "inbound = " + (net_ / id).string() +
                             "\noutbound = " + net_.string() + "\nresend_minutes = 60\n";
    const fs::path path = dir / "league.cfg";
    {
      std::ofstream out(path, std::ios::binary);
      out << full;
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  }

  Installation& Board(const std::string& id) { return id == "HUB" ? hub_ : *boards_.at(id); }
  const fs::path& Net() const { return net_; }

  // The door run as the toss of one board ("HUB" for the hub), on the clock the test set.
  DoorOptions TossOptions(const std::string& id) const { return LeagueRun("toss", id, clock_); }

  // The toss of one board ("HUB" for the hub), on the clock the test set.
  int Toss(const std::string& id) {
    Installation& inst = id == "HUB" ? hub_ : Board(id);
    DoorProcess toss(inst, TossOptions(id));
    const auto code = toss.WaitForExit(30s);
    last_toss_screen_ = toss.Screen();
    return code ? *code : -1;
  }

  // Members send, the hub passes on, the members apply (and acknowledge).
  void Round() {
    for (const char* b : kBoards) ASSERT_EQ(Toss(b), 0) << last_toss_screen_;
    ASSERT_EQ(Toss("HUB"), 0) << last_toss_screen_;
    for (const char* b : kBoards) ASSERT_EQ(Toss(b), 0) << last_toss_screen_;
  }

  // One call on board `id` from the menu to the quit.
  void Call(const std::string& id, const std::string& first, const std::string& last,
            const std::function<void(DoorProcess&)>& play) {
    DoorOptions options = StillClock();
    options.fake_start = clock_;
    PlayCall(Board(id), Caller(first, last), options, play);
  }

  Installation hub_;
  fs::path net_;
  std::map<std::string, std::unique_ptr<Installation>> boards_;
  Config config_;
  std::string clock_ = "2026-12-22 10:00:00";
  std::string last_toss_screen_;
};

}  // namespace vorlan::e2e
