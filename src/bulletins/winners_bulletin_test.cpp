/*
 * Checks the winners' circle as exact bytes, colour codes and box characters included. WinnersRow
 * is tested alone with cut, padded and widened fields, and its visible width is compared with both
 * borders. The other tests call AddWinnersRow on a missing, an existing and an empty bulletin and
 * on one found along PATH, passing short made-up rows because the row is stored as given.
 */
#include "bulletins/winners_bulletin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

// Spelled out as bytes instead of taken from the bulletin constants, so that a change to those
// constants shows up here.
const std::string kRowStart = std::string(11, ' ') + "\xB3 \x1b[31m";
const std::string kBar = "\x1b[36m \xB3 ";

TEST(WinnersRowTest, FieldsArePaddedCutAndWidened) {
  const struct {
    const char* what;
    std::string winner;
    int16_t wscore;
    std::string loser;
    int16_t lscore;
    std::string expected;
  } cases[] = {
      {"plain", "ANNE", 42, "BOB", 7,
       kRowStart + "ANNE             " + kBar + "\x1b[35m42  " + kBar +
           "\x1b[32mBOB              " + kBar + "\x1b[33m7   \x1b[36m \xB3"},
      {"long name cut to 16, empty name 17 spaces", "ABCDEFGHIJKLMNOPQRS", -3, "", 0,
       kRowStart + "ABCDEFGHIJKLMNOP " + kBar + "\x1b[35m-3  " + kBar + "\x1b[32m" +
           std::string(17, ' ') + kBar + "\x1b[33m0   \x1b[36m \xB3"},
      {"four digits fill, five widen", "A", 1000, "B", 10000,
       kRowStart + "A                " + kBar + "\x1b[35m1000" + kBar +
           "\x1b[32mB                " + kBar + "\x1b[33m10000\x1b[36m \xB3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bulletins::WinnersRow(c.winner, c.wscore, c.loser, c.lscore), c.expected) << c.what;
  }
  // The row lines up under the borders: 11 + 1 + 19 + 1 + 6 + 1 + 19 + 1 + 6 + 1 columns.
  EXPECT_EQ(Visible(bulletins::WinnersRow("ANNE", 1, "BOB", 2)).size(), 66u);
  // Element 2 of the head is the top border, the one head line that has to match the rows in
  // width.
  EXPECT_EQ(Visible(bulletins::WinnersHead()[2]).size(), 66u);
  EXPECT_EQ(Visible(bulletins::WinnersBottom()).size(), 66u);
}

TEST_F(ResultsTest, NewBulletinGetsItsHeadTheRowAndTheBorder) {
  bulletins::AddWinnersRow(cs, "ROW");
  const std::vector<std::string> lines = Lines(dir.Read("winners.bul"));
  // Three head lines, the row and the bottom border.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "\x1b[1m\x1b[32m" + std::string(31, ' ') + "WINNERS CIRCLE" + std::string(11, ' '));
  EXPECT_EQ(lines[1], "\x1b[34m             WINNER            score    Loser             score");
  EXPECT_EQ(lines[2], "\x1b[36m" + std::string(11, ' ') + "\xD5" + Bars(19) + "\xD1" + Bars(6) +
                          "\xD1" + Bars(19) + "\xD1" + Bars(6) + "\xB8");
  EXPECT_EQ(lines[3], "ROW");
  EXPECT_EQ(lines[4], std::string(11, ' ') + "\xD4" + Bars(19) + "\xCF" + Bars(6) + "\xCF" +
                          Bars(19) + "\xCF" + Bars(6) + "\xBE\x1b[0m");
  EXPECT_FALSE(dir.Exists("tempwin"));
}

TEST_F(ResultsTest, RebuiltBulletinKeepsOldRowsAndDropsEveryBorderByteLine) {
  // The name is found in spite of its different case and is kept. Two lines hold the corner byte,
  // the old border and a row, and both are dropped.
  dir.Write("Winners.Bul", "HEAD\r\nOLD ROW\r\nrow with \xBE inside\r\nOLD BORDER \xBE\x1b[0m\r\n");
  bulletins::AddWinnersRow(cs, "NEW ROW");
  EXPECT_EQ(Lines(dir.Read("Winners.Bul")),
            (std::vector<std::string>{"HEAD", "OLD ROW", "NEW ROW", bulletins::WinnersBottom()}));
  EXPECT_FALSE(dir.Exists("winners.bul"));
  EXPECT_FALSE(dir.Exists("tempwin"));

  // An empty bulletin gets no head.
  dir.Write("Winners.Bul", "");
  bulletins::AddWinnersRow(cs, "ROW");
  EXPECT_EQ(Lines(dir.Read("Winners.Bul")),
            (std::vector<std::string>{"ROW", bulletins::WinnersBottom()}));
}

TEST_F(ResultsTest, BulletinFoundAlongPathIsReplacedInItsOwnDirectory) {
  std::filesystem::create_directory("board");
  dir.Write("board/winners.bul", "HEAD\r\n" + bulletins::WinnersBottom() + "\r\n");
  const char* old_path = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = old_path ? old_path : "";
  // The current directory has no winners.bul, so the search has to go on to the board directory.
  setenv("PATH", (dir.path() + "/board").c_str(), 1);
  bulletins::AddWinnersRow(cs, "ROW");
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(Lines(dir.Read("board/winners.bul")),
            (std::vector<std::string>{"HEAD", "ROW", bulletins::WinnersBottom()}));
  EXPECT_FALSE(dir.Exists("winners.bul"));
  EXPECT_FALSE(dir.Exists("tempwin"));
  EXPECT_FALSE(dir.Exists("board/tempwin"));
}

}  // namespace
}  // namespace vorlan::testing
