/*
 * Pins where WrapText cuts a text and what the unused lines then hold, and how HighlightKey
 * colours a bracketed letter.
 */
#include "doorkit/wrap_text.h"

#include <gtest/gtest.h>

#include "doorkit/highlight_key.h"

namespace vorlan::doorkit {
namespace {

TEST(WrapTextTest, CutsAfterTheLastBlankWithinTheWidth) {
  WrappedLines lines;
  WrapText("one two three", lines, 8);
  EXPECT_EQ(lines[0], "one two ");
  EXPECT_EQ(lines[1], "three");
  EXPECT_EQ(lines[2], "");

  // The same array is passed again, so the empty second line shows that the earlier "three" was
  // cleared.
  WrapText("short", lines, 8);
  EXPECT_EQ(lines[0], "short");
  EXPECT_EQ(lines[1], "");
}

TEST(WrapTextTest, BlanklessPieceIsCutAtTheWidthAndTextBeyondSevenLinesIsDropped) {
  WrappedLines lines;
  WrapText("abcdefghij", lines, 4);
  EXPECT_EQ(lines[0], "abcd");
  EXPECT_EQ(lines[1], "efgh");
  EXPECT_EQ(lines[2], "ij");

  // Seven lines of three take 21 of the 100 characters; the other 79 are dropped.
  WrapText(std::string(100, 'x'), lines, 3);
  for (const auto& l : lines) EXPECT_EQ(l, "xxx");
}

TEST(HighlightKeyTest, ColoursOnlyTheFirstBracketedLetter) {
  std::string line = "P[L]ay [S]tart [L]";
  HighlightKey('L', line);
  EXPECT_EQ(line, "P\x1b[32m[\x1b[31mL\x1b[32m]\x1b[36may [S]tart [L]");
  std::string none = "no choice here";
  HighlightKey('Q', none);
  EXPECT_EQ(none, "no choice here");
}

}  // namespace
}  // namespace vorlan::doorkit
