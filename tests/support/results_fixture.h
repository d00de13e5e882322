// A call in a fresh temporary directory for the bulletin tests, with helpers
// that write user and game files as other nodes would have left them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "call/call_state.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "platform/program_end.h"
#include "support/fakes.h"
#include "support/record_bytes.h"

namespace vorlan::testing {

// The exit code the call ended with, or -1 when it went on.
inline int EndCode(const std::function<void()>& work) {
  try {
    work();
  } catch (const platform::ProgramEnd& end) {
    return end.Code;
  }
  return -1;
}

class ResultsTest : public ::testing::Test {
 protected:
  void WriteUsers(const std::vector<data::UserRecord>& users) const {
    dir.Write("vorluser.dat", Bytes(users));
  }
  void WriteGames(const std::vector<data::GameRecord>& games) const {
    dir.Write("vorlstat.dat", Bytes(games));
  }

  TempDir dir;
  TestDoor t;
  call::CallState cs{t.console, t.port, t.clock};
};

inline data::UserRecord User(const std::string& name, int16_t points, int16_t wins = 0,
                             std::vector<int32_t> games = {}) {
  data::UserRecord u;
  u.UserName = name;
  u.TotalPoints = points;
  u.Wins = wins;
  for (std::size_t i = 0; i < games.size(); ++i) u.GameSlots[i] = games[i];
  u.GameCount = static_cast<int16_t>(games.size());
  return u;
}

// The lines of a text file written with CR LF, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string Bars(std::size_t n) {
  return std::string(n, '\xCD');
}

}  // namespace vorlan::testing
