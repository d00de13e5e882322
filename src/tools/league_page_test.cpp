// The table of league games: which records are the league's, how a player
// and his board are shown, and whose turn is marked.
#include "tools/league_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_bytes.h"

namespace vorlan::tools {
namespace {

using testing::Bytes;
using testing::Visible;

data::GameRecord Game(const std::string& one, const std::string& two,
                      const std::string& word_for_two, const std::string& word_for_one) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneScore = 12;
  g.PlayerTwoScore = 345;
  g.PlayerOneWords = 3;
  g.PlayerTwoWords = 4;
  g.WordForTwo.Word = word_for_two;
  g.WordForOne.Word = word_for_one;
  return g;
}

// The visible lines of the table, without their CR LF.
std::vector<std::string> Shown(const std::string& text) {
  std::vector<std::string> lines;
  const std::string visible = Visible(text);
  for (std::size_t at = 0, end; at < visible.size(); at = end + 2) {
    end = visible.find("\r\n", at);
    if (end == std::string::npos) end = visible.size();
    lines.push_back(visible.substr(at, end - at));
  }
  return lines;
}

TEST(LeagueGamesTextTest, ShowsOnlyLeagueGamesWithBoardsAndTurns) {
  const std::string file =
      Bytes({Game("ANN LEE", "BOB", "", ""),                          // this board's own game
             Game("ANN LEE", "BOB SMITH@FARAWAY", "", "CAT"),         // Ann is to give a word
             Game("CY@HILL", "", "", ""),                             // offered by another board
             Game("A VERY LONG NAME@BOARDID8", "DEE", "DOG", "")}) +  // Dee is to give one
      std::string(100, 'x');  // a record cut short by a writer still at work
  const std::vector<std::string> lines = Shown(LeagueGamesText(file, "LAIR"));
  ASSERT_EQ(lines.size(), 8u);
  for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(lines[i].size(), 78u) << i;
  EXPECT_EQ(lines[1].find("Game"), 3u);
  EXPECT_EQ(lines[3].substr(0, 8), " \xB3 2   \xB3");
  const struct {
    std::size_t line;
    const char* shown;
  } rows[] = {
      {3, "*ANN LEE@LAIR"},
      {3, " BOB SMITH@FARAWAY"},
      {3, "12   "},
      {3, "345  "},
      {4, " CY@HILL"},
      {4, " (open)"},
      {5, " A VERY LON@BOARDID8"},
      {5, "*DEE@LAIR"},
  };
  for (const auto& r : rows) {
    EXPECT_NE(lines[r.line].find(r.shown), std::string::npos) << r.shown << " in " << lines[r.line];
  }
  EXPECT_EQ(lines[3].find("*BOB"), std::string::npos);
  EXPECT_EQ(lines[4].find('*'), std::string::npos);
  EXPECT_EQ(lines[5].find("*A VERY"), std::string::npos);
}

TEST(LeagueGamesTextTest, NothingWithoutALeagueGame) {
  EXPECT_EQ(LeagueGamesText("", "LAIR"), "");
  EXPECT_EQ(LeagueGamesText(Bytes({Game("ANN", "BOB", "", "")}), "LAIR"), "");
}

}  // namespace
}  // namespace vorlan::tools
