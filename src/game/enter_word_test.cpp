// The word dialog: typed words found, refused, proposed; the computer's pick;
// the bytes of its questions in both layouts.
#include "game/enter_word.h"

#include <gtest/gtest.h>

#include "game/dictionary.h"
#include "game/game_fixture.h"

namespace vorlan::testing {
namespace {

// The words are in byte order, as the dictionary search requires.
const std::vector<data::DictionaryEntry> kWords = {
    {"APPLE", "A round fruit"}, {"BANANA", "A long fruit"}, {"ZEBRA", "A striped horse"}};

class EnterWordTest : public GameTest {
 protected:
  EnterWordTest() { WriteDictionary(kWords); }

  data::DictionaryEntry Enter(const std::string& keys,
                              game::WordLayout layout = game::WordLayout::Full) {
    Type(keys);
    // The slot starts with old contents, so a field the dialog failed to replace would show up in
    // the comparison.
    data::DictionaryEntry slot{"OLD", "left over"};
    // The -1 means that the dialog returned instead of ending the program. Run also fails the test
    // when typed keys are left over.
    EXPECT_EQ(Run([&] { EnterWord(cs, slot, layout); }), -1) << Visible(Output());
    return slot;
  }
};

TEST_F(EnterWordTest, TypedWordIsUpperCasedAndTakenFromTheDictionary) {
  // The keys in order: E to enter a word, the word and Return, Y to confirm it, and any key, here
  // c, for the pause prompt after the definition.
  EXPECT_EQ(Enter("eapple\ryc"), kWords[0]);
  const std::string out = Output();
  // Shown back as typed, the word green in the cyan question, no line end.
  EXPECT_NE(out.find("\x1b[1m\x1b[36mYou entered \"\x1b[32mapple\x1b[36m\", is this "
                     "correct(Y/N)?\x1b[0m"),
            std::string::npos);
  // The dictionary's own definition, the word and the definition green.
  EXPECT_NE(out.find("\x1b[10;1H\x1b[1m\x1b[36mThe Definition of \x1b[32mAPPLE\x1b[36m is "
                     "\"\x1b[32mA round fruit\"\x1b[0m\x1b[1B\x1b[80D\x1b[1C"),
            std::string::npos);
  // A word that is found must not be proposed as well.
  EXPECT_FALSE(dir.Exists("newword.dat"));
}

TEST_F(EnterWordTest, RefusedAndUnconfirmedEntriesAreReadAgain) {
  // A word with digits and a single letter are refused, "zebrq" is answered with N, and "zebra" is
  // confirmed and found.
  EXPECT_EQ(Enter("er2d2\rx\rzebrq\rnzebra\ryc"), kWords[2]);
  const std::string out = Output();
  EXPECT_EQ(Count(out, "\x1b[31m Improper input, enter word with no punctuation\x1b[0m\r\n"), 2u);
  // This heading belongs to an unconfirmed word only; the two refused entries get the notice
  // instead.
  EXPECT_EQ(Count(out, "\x1b[1m\x1b[36mTry again: \x1b[0m\r\n"), 1u);
  // Four entries were typed, but the refused ones never reach the question.
  EXPECT_EQ(Count(Visible(out), "You entered \""), 2u);
}

TEST_F(EnterWordTest, UnknownWordProposedGoesToNewWordFileAndTheDialogStartsAgain) {
  // Not found, proposed with a definition that is first corrected, then a
  // word that is not proposed, and at last the computer's pick.
  const data::DictionaryEntry slot = Enter(
      "ezzz\ryy"
      "A sleepy wurd\rn"
      "A sleepy word\ry"
      "eqqq\ryn"
      "cy");
  // Only the second, confirmed definition is stored, and QQQ leaves no record because its proposal
  // was declined.
  EXPECT_EQ(ReadEntries("newword.dat"),
            (std::vector<data::DictionaryEntry>{{"ZZZ", "A sleepy word"}}));
  // The pick is random, so the test can only ask that it is one of the records.
  EXPECT_NE(std::find(kWords.begin(), kWords.end(), slot), kWords.end());
  const std::string out = Output();
  EXPECT_EQ(Count(out,
                  "\x1b[1m\x1b[36m Word not found in dictionairy. Would you like to add it to "
                  "dictionairy?(Y/N)\x1b[0m"),
            2u);
  EXPECT_NE(out.find("\x1b[1m\x1b[36mEnter the definition of,\x1b[32mZZZ\x1b[0m\r\n"),
            std::string::npos);
  // On one line the closing quote and the rest of the question stay green.
  EXPECT_NE(out.find("\x1b[1m\x1b[36mYou entered \"\x1b[32mA sleepy word\" is this "
                     "correct(Y/N)?\x1b[0m"),
            std::string::npos);
  // The search text begins at "nter" because colour codes stand between the E and the rest. The
  // three rounds are those of ZZZ, QQQ and the pick.
  EXPECT_EQ(Count(Visible(out), "nter a word for your opponent to guess,or "), 3u);
}

TEST_F(EnterWordTest, ComputerPickIsAskedAboutUntilAccepted) {
  const data::DictionaryEntry slot = Enter("cnny");
  EXPECT_NE(std::find(kWords.begin(), kWords.end(), slot), kWords.end());
  const std::string out = Output();
  EXPECT_EQ(Count(out, "Computer picked "), 3u);
  // The accepted word must be one that was shown to the caller. The same word may come up more
  // than once in the three picks.
  const std::string last =
      "\x1b[1m\x1b[36mComputer picked \x1b[32m" + slot.Word + "\x1b[36m Is this ok(Y/N)\x1b[0m\r\n";
  EXPECT_NE(out.find(last), std::string::npos);
}

TEST_F(EnterWordTest, EmptyDictionaryRefusesThePickAndFindsNoWord) {
  // This overwrites the dictionary that the constructor wrote.
  WriteDictionary({});
  // The pick is refused (the pause prompt answered), a typed word is not
  // found; the dialog then waits at its first question until the idle limit.
  Type("cceapple\ryn");
  data::DictionaryEntry slot;
  // The exit code 0 shows that the program was ended by the idle limit; a dialog that returned
  // would give -1.
  EXPECT_EQ(Run([&] { EnterWord(cs, slot, game::WordLayout::Full); }), 0);
  const std::string out = Output();
  EXPECT_NE(out.find("\x1b[31m" + std::string(game::kNoWordsMessage) + "\x1b[0m\r\n"),
            std::string::npos);
  EXPECT_NE(Visible(out).find("Word not found"), std::string::npos);
  // The question comes first for the refused pick, then for the typed word, and a third time with
  // no keys left to answer it.
  EXPECT_EQ(Count(Visible(out), "nter a word for your opponent to guess,or "), 3u);
}

TEST_F(EnterWordTest, FirstQuestionInBothLayouts) {
  // A highlighted key has green brackets and a red letter, and the text after it goes on in cyan.
  const std::string e = "\x1b[32m[\x1b[31mE\x1b[32m]\x1b[36m";
  const std::string c = "\x1b[32m[\x1b[31mC\x1b[32m]\x1b[36m";
  Enter("cy", game::WordLayout::Full);
  EXPECT_NE(Output().find("\x1b[10;1H\x1b[1m" + e + "nter a word for your opponent to guess,or " +
                          c + "omputer pick \r\n"),
            std::string::npos);
  // Without this the second search would also run over the output of the full layout.
  t.console.output.clear();
  Enter("cy", game::WordLayout::Half);
  // The first line starts at column 40 by cursor placement, and only the second is moved right.
  EXPECT_NE(Output().find("\x1b[10;40H\x1b[1m" + e + "nter a word for your opponent to \r\n" +
                          "\x1b[40Cguess,or " + c + "omputer pick \r\n"),
            std::string::npos);
}

TEST_F(EnterWordTest, HalfLayoutMovesContinuationLinesRight) {
  EXPECT_EQ(Enter("eapple\ryc", game::WordLayout::Half), kWords[0]);
  const std::string out = Output();
  // Here the question's first line is moved as well, since it follows the caller's own entry and
  // not a cleared area.
  EXPECT_NE(out.find("\x1b[40C\x1b[1m\x1b[36mYou entered \"\x1b[32mapple\x1b[36m\", is this "
                     "\r\n\x1b[40Ccorrect(Y/N)?\x1b[0m"),
            std::string::npos);
  // The definition is split after "round ", and its closing quote, now on the second line, is
  // cyan. In the full layout it stays green.
  EXPECT_NE(out.find("\x1b[10;40H\x1b[1m\x1b[36mThe Definition of \x1b[32mAPPLE\x1b[36m is "
                     "\"\x1b[32mA round \r\n\x1b[40Cfruit\x1b[36m\"\x1b[0m\x1b[1B\x1b[80D\x1b[40C"),
            std::string::npos);
}

}  // namespace
}  // namespace vorlan::testing
