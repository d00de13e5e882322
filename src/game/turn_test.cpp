// The guessing turn's rules without its screen.
#include "game/turn.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlan::game {
namespace {

TEST(TurnTest, APatternShowsSpacesAndHyphensAndHidesLetters) {
  Turn t("ICE-CREAM CONE", "");
  EXPECT_EQ(t.Pattern, "___-_____ ____");
  Turn bad("12!", "A number");
  EXPECT_EQ(bad.Word, "SORRY");
  EXPECT_EQ(bad.Pattern, "_____");
  EXPECT_EQ(bad.Definition, "Must of been a bad word in there?");
}

TEST(TurnTest, RepeatsAndMissesCostAPointEach) {
  Turn t("BANANA", "");
  EXPECT_EQ(t.Guess('A'), Turn::Letter::Held);  // three A's: two repeats
  EXPECT_EQ(t.Guess('X'), Turn::Letter::Missed);
  EXPECT_EQ(t.Guess('A'), Turn::Letter::AlreadyUsed);
  EXPECT_EQ(t.Guess('B'), Turn::Letter::Held);
  EXPECT_FALSE(t.Over());
  EXPECT_EQ(t.Guess('N'), Turn::Letter::Held);  // two N's: one repeat
  EXPECT_TRUE(t.Over());
  EXPECT_EQ(t.Pattern, "BANANA");
  EXPECT_EQ(t.Misses, 1);
  // The count starts at 1 and five guesses follow, the repeated A included.
  EXPECT_EQ(t.GuessNumber, 6);
  // The 4 is two repeated A's, the missed X and one repeated N, so 12 - 4 gives 8.
  EXPECT_EQ(t.Points(), 2 * 6 - 4);
  EXPECT_EQ(t.LeavingPenalty(), 2 * 4);
}

TEST(TurnTest, AGuessedWordEarnsAtLeastFiveAndALostOneNothing) {
  Turn short_word("OX", "");
  short_word.Guess('O');
  short_word.Guess('X');
  // Twice two letters is 4, which the minimum lifts to 5.
  EXPECT_EQ(short_word.Points(), kMinimumPoints);
  EXPECT_EQ(short_word.LeavingPenalty(), kMinimumPoints);

  Turn lost("Q", "");
  // Ten misses, one short of kLastBodyPart; K makes the eleventh.
  for (char c : std::string("ABCDEFGHIJ")) lost.Guess(c);
  EXPECT_FALSE(lost.Over());
  lost.Guess('K');
  EXPECT_TRUE(lost.Lost());
  // Points tests Lost before it applies the minimum, so this is 0 and not 5.
  EXPECT_EQ(lost.Points(), 0);

  Turn conceded("QUIZ", "");
  conceded.Guess('Q');
  // Misses jumps to 11 while Pattern is still Q___, so Over holds through Lost alone.
  conceded.Concede();
  EXPECT_TRUE(conceded.Over());
  EXPECT_EQ(conceded.Points(), 0);
}

}  // namespace
}  // namespace vorlan::game
