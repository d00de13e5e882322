// A call in a fresh temporary directory for the bulletin tests, with helpers
// that write user and game files as other nodes would have left them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/call_state.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "support/fakes.h"

namespace vorlan::testing {

class ResultsTest : public ::testing::Test {
 protected:
  void WriteUsers(const std::vector<UserRecord>& users) const {
    std::string bytes;
    for (const auto& u : users) {
      auto b = EncodeUserRecord(u);
      bytes.append(b.begin(), b.end());
    }
    dir.Write("vorluser.dat", bytes);
  }

  void WriteGames(const std::vector<GameRecord>& games) const {
    std::string bytes;
    for (const auto& g : games) {
      auto b = EncodeGameRecord(g);
      bytes.append(b.begin(), b.end());
    }
    dir.Write("vorlstat.dat", bytes);
  }

  TempDir dir;
  TestDoor t;
  CallState cs{t.console, t.port, t.clock};
};

inline UserRecord User(const std::string& name, int16_t points, int16_t wins = 0,
                       std::vector<int32_t> games = {}) {
  UserRecord u;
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

// A line as the reader sees it: its ANSI colour sequences left out.
inline std::string Visible(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b') {
      while (i < line.size() && line[i] != 'm') ++i;
    } else {
      out += line[i];
    }
  }
  return out;
}

inline std::string Bars(std::size_t n) {
  return std::string(n, '\xCD');
}

}  // namespace vorlan::testing
