// The guessing turn driven by typed keys: scoring, misses and pictures,
// conceding, the definition, the hand-over to the opponent and the penalty.
#include "game/guess_turn.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "data/game_record.h"
#include "data/user_record.h"
#include "game/game_fixture.h"
#include "game/prompt_area.h"

namespace vorlan::testing {
namespace {

// Runs whole guessing turns on queued keys and checks the returned outcome, the changed game
// record, the bytes sent and, for penalties, the user and game files. LastWordForOne builds a
// record whose turn ends the game; Play queues the keys, runs the turn and reports how it ended.
// The keys must answer the pauses and questions in the order they come up, because a turn that
// runs out of keys at the letter prompt idles until the program ends. Call state and console
// belong to the fixture, so tests that play several turns reset what the next case looks at.
class GuessTurnTest : public GameTest {
 protected:
  // A game whose last word player one is about to guess: no word follows it.
  data::GameRecord LastWordForOne(const std::string& word, const std::string& definition) {
    data::GameRecord g;
    g.PlayerOne = "JOHN SMITH";
    g.PlayerTwo = "MARY JONES";
    // A count equal to the turns per game makes the turn answer GameOver and ask for no next word;
    // a test that wants the word dialog lowers it.
    g.PlayerTwoWords = cs.Settings.TurnsPerGame;
    g.WordForOne = {word, definition};
    return g;
  }

  // Starts with values that tell an unfinished turn apart: a finished one scores 0 or more, and
  // Exit is -1 when it returned. If the program ends inside the turn, Exit takes the exit code and
  // Points stays -1.
  struct Outcome {
    int8_t Points = -1;
    bool GameOver = false;
    int Exit = -1;
  };

  // Queues the keys before the turn starts and leaves the changes in `game` for the test to
  // inspect. The defaults play as player one without a stored game.
  Outcome Play(data::GameRecord& game, const std::string& keys,
               game::GuessKind kind = game::kPlayerOneGuesses,
               int32_t number = game::kNoGameRecord) {
    Type(keys);
    Outcome o;
    o.Exit = Run([&] {
      // Needs no namespace in front: the type of `kind` lets the compiler find GuessTurn in
      // vorlan::game.
      const game::TurnOutcome played = GuessTurn(cs, game, number, kind);
      o.Points = played.Points;
      o.GameOver = played.GameOver;
    });
    return o;
  }
};

// In the APPLE rows a miss takes one point: 9 without any, 6 after X, Y and Z. A c inside the keys
// closes the pause after a repeated letter or a digit; the space and the hyphen are typed without
// one. The upper-cased keys never match the lower-case "apple", so A, P, L and E are misses too
// and make eleven with the seven letters after them.
TEST_F(GuessTurnTest, ScoringOfGuessedAndLostWords) {
  const struct {
    const char* word;
    const char* keys;  // the letters, then the answers to the two pause prompts
    int points;
    const char* shown;
  } cases[] = {
      {"APPLE", "APLEcc", 9, "Congratulations! You just gained 9 Points"},
      {"APPLE", "XAYPZLEcc", 6, "[body.ans]"},             // three misses
      {"APPLE", "APPcLEcc", 9, "Letter P already used."},  // a repeat costs nothing
      {"APPLE", "A5cPLEcc", 9, "Incorrect input. Please enter a letter"},
      {"ICE CREAM", "I CERAMcc", 16, "___ _____"},          // the space shows at once
      {"X-RAY", "x-raycc", 10, "_-___"},                    // lower-case keys count
      {"AB", "ABcc", 5, "gained 5 Points"},                 // never below 5
      {"", "SORYcc", 9, "been a bad word in there?.\""},    // an empty slot
      {"APPLE", "BCDFGHIJKMNcc", 0, "The word was APPLE"},  // eleven misses
      {"apple", "APLEBCDFGHIcc", 0, "[rightfot.ans]"},      // never completed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " / " + c.keys);
    // The cases share one console; without this, text sent in an earlier case could satisfy the
    // search below.
    t.console.output.clear();
    data::GameRecord game = LastWordForOne(c.word, "A word");
    const Outcome o = Play(game, c.keys);
    EXPECT_EQ(o.Exit, -1);
    EXPECT_EQ(o.Points, c.points);
    EXPECT_NE(Visible(Output()).find(c.shown), std::string::npos) << Visible(Output());
    EXPECT_TRUE(o.GameOver) << "the last word of the game";
    // The record starts at score 0, so the score afterwards is exactly this turn's points.
    EXPECT_EQ(game.PlayerOneScore, c.points);
    EXPECT_EQ(game.PlayerOneWords, 1);
    EXPECT_EQ(game.PlayerOneDate, "12/22/26");
    // December 22 in a common year: 334 days to the end of November plus 22.
    EXPECT_EQ(game.PlayerOneDay, 356);
    // The slot is emptied after a lost word as well as after a guessed one.
    EXPECT_EQ(game.WordForOne, data::DictionaryEntry{});
  }
}

TEST_F(GuessTurnTest, EveryMissDrawsTheNextBodyPartInOrder) {
  data::GameRecord game = LastWordForOne("APPLE", "A fruit");
  const Outcome o = Play(game, "BCDFGHIJKMNcc");
  EXPECT_EQ(o.Points, 0);
  const std::string out = Output();
  std::size_t at = out.find("[noose.ans]");
  ASSERT_NE(at, std::string::npos);
  // Each search starts where the previous picture was found, so a picture sent out of order fails.
  // Part 0 is skipped because the noose, sent before the first guess, was found above.
  for (std::size_t part = 1; part < kPictureFiles.size(); ++part) {
    std::size_t next = out.find("[" + kPictureFiles[part] + "]", at);
    ASSERT_NE(next, std::string::npos) << kPictureFiles[part];
    at = next;
  }
  // Row 11 held the letter prompt, so it is erased before the message is written there.
  EXPECT_NE(out.find("\x1b[11;41H\x1b[K\x1b[11;41H\x1b[1m\x1b[31mBetter luck next time!\x1b[0m"
                     "\x1b[12;40H\x1b[1m\x1b[36mThe word was \x1b[32mAPPLE\x1b[0m"),
            std::string::npos);
}

TEST_F(GuessTurnTest, ScreenOfAGuess) {
  data::GameRecord game = LastWordForOne("APPLE", "A round fruit");
  Play(game, "ZPALEcc");
  const std::string out = Output();
  // One underscore for each letter of APPLE, sent right after the gallows and before the first
  // prompt.
  EXPECT_NE(out.find("[noose.ans]\x1b[10;40H\x1b[1m_____"), std::string::npos);
  EXPECT_NE(out.find("\x1b[11;41H\x1b[1m\x1b[36m What is your #\x1b[31m1\x1b[36m guess?-\x1b[0m"
                     "\x1b[8;30H\x1b[1m\x1b[36mAvailable letters are - \x1b[32m"
                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x1b[0m\x1b[10;40H"),
            std::string::npos);
  // A miss: the head, the letters without Z, the pattern unchanged.
  EXPECT_NE(out.find("[head.ans]\x1b[10;40H\x1b[8;30H\x1b[K\x1b[1m\x1b[36mAvailable letters are - "
                     "\x1b[32mABCDEFGHIJKLMNOPQRSTUVWXY\x1b[0m\x1b[10;40H\x1b[1m\x1b[36m_____"
                     "\x1b[0m\x1b[1B"),
            std::string::npos);
  // A single P fills both of its places; this is the pattern after Z and P, before A is typed.
  EXPECT_NE(out.find("\x1b[1m\x1b[36m_PP__\x1b[0m"), std::string::npos);
  // A miss is numbered like a hit: Z is guess 1, P is guess 2, so A is asked for as guess 3.
  EXPECT_NE(out.find("#\x1b[31m3\x1b[36m guess"), std::string::npos);
}

TEST_F(GuessTurnTest, DefinitionFollowsTheWordColouredAndMovedRight) {
  data::GameRecord game = LastWordForOne("APPLE", "A round fruit");
  Play(game, "APLEcc");
  EXPECT_NE(Output().find("\x1b[12;37H\x1b[K\x1b[12;37H\x1b[1m\x1b[36mCongratulations! You just "
                          "gained \x1b[32m9\x1b[36m Points\x1b[0m\x1b[13;41H"),
            std::string::npos);
  // The stored definition has no full stop; the turn adds it. The first line ends after 36
  // characters, trailing space included, and "fruit." continues 40 columns to the right. The
  // opening quote turns the text green, and the closing one, at the end of its line, is set back
  // to cyan.
  EXPECT_NE(Output().find("\x1b[10;37H\x1b[1m\x1b[36mThe definition of \x1b[32mAPPLE\x1b[36m is "
                          "\"\x1b[32mA round \r\n\x1b[40Cfruit.\x1b[36m\"\x1b[0m"
                          "\x1b[1B\x1b[80D\x1b[40C"),
            std::string::npos);
}

// In the one-line case only the first quote changes the colour, so the closing quote stays green.
// In the second case the text breaks after 38 characters because TOY would pass column 39; the
// later TOYs get no colour codes of their own, as the word was already coloured once.
TEST(DefinitionColours, WordOnceGreenAndTheDefinitionBetweenItsQuotes) {
  const struct {
    const char* text;
    const char* word;
    std::vector<std::string> lines;
  } cases[] = {
      {"The definition of AB is \"Hi.\"",
       "AB",
       {"\x1b[1m\x1b[36mThe definition of \x1b[32mAB\x1b[36m is \"\x1b[32mHi.\"\x1b[0m"}},
      {"The definition of TOY is \"A TOY for a TOY dog.\"",
       "TOY",
       {"\x1b[1m\x1b[36mThe definition of \x1b[32mTOY\x1b[36m is \"\x1b[32mA TOY for a ",
        "TOY dog.\x1b[36m\"\x1b[0m"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::ColourDefinitionLines(c.text, c.word, 39), c.lines) << c.text;
  }
}

TEST_F(GuessTurnTest, ConcedingLosesTheWordWithoutDrawingAPart) {
  data::GameRecord game = LastWordForOne("APPLE", "A fruit");
  // A is a hit, = asks to concede, c closes the pause before the question, y confirms, and the
  // last two answer the closing pauses.
  const Outcome o = Play(game, "A=cycc");
  EXPECT_EQ(o.Points, 0);
  EXPECT_TRUE(o.GameOver);
  const std::string out = Output();
  EXPECT_NE(out.find("\x1b[10;40H\x1b[1m\x1b[36mF3=concede\x1b[1m\x1b[36mConcede(Y/N)\r\n"),
            std::string::npos);
  // The first miss draws head.ans, so its absence shows that conceding was not counted as a miss.
  EXPECT_EQ(out.find("[head.ans]"), std::string::npos);
  EXPECT_NE(Visible(out).find("The word was APPLE"), std::string::npos);
}

// A remote caller's terminal sends its cursor and function keys as escape
// sequences: an arrow uses no letter, and F3 concedes as the local F3 does.
TEST_F(GuessTurnTest, CallersCursorKeysUseNoLetterAndHisF3Concedes) {
  // In the first row the D and the O inside the two arrow sequences are not in APPLE; taken as
  // letters they would be misses and bring the score below 9.
  const struct {
    const char* bytes;
    int points;     // when the turn returned
    bool conceded;  // asked "Concede(Y/N)" and answered "Y": the word scores 0
    bool answered;  // with "Incorrect input", as every key but a letter is
    int exit;       // -1 when the turn returned
  } cases[] = {
      {"A\x1b[D\x1bOAPLEcc", 9, false, false, -1},
      // F3 is "=": its "Incorrect input" pause takes the "c", the question the "y".
      {"A\x1b[13~cycc", 0, true, true, -1},
  };
  for (const auto& c : cases) {
    t.console.output.clear();
    cs.Door.Info.LocalMode = false;
    // A remote caller's bytes arrive through the port, which is why Play gets no typed keys here.
    for (const char* b = c.bytes; *b != 0; ++b) t.port.incoming.push_back(static_cast<uint8_t>(*b));
    data::GameRecord game = LastWordForOne("APPLE", "A fruit");
    const Outcome o = Play(game, "");
    EXPECT_EQ(o.Exit, c.exit) << Visible(c.bytes);
    if (o.Exit == -1) {
      EXPECT_EQ(o.Points, c.points) << Visible(c.bytes);
    }
    EXPECT_EQ(Visible(Output()).find("Concede(Y/N)") != std::string::npos, c.conceded)
        << Visible(c.bytes);
    // Bytes left over would mean that a sequence or an answer was not read to its end.
    EXPECT_TRUE(t.port.incoming.empty());
    EXPECT_EQ(Visible(Output()).find("Incorrect input") != std::string::npos, c.answered)
        << Visible(c.bytes);
  }
}

TEST_F(GuessTurnTest, ConcedeAnsweredNoGoesOnGuessing) {
  data::GameRecord game = LastWordForOne("AB", "Two letters");
  // After the n the turn resumes at the letter prompt; 5 instead of 0 shows that the word could
  // still be won.
  const Outcome o = Play(game, "=cnABcc");
  EXPECT_EQ(o.Points, 5);
}

TEST_F(GuessTurnTest, PlayerTwoScoresAndEntersTheNextWord) {
  WriteDictionary({{"ZEBRA", "A striped horse"}});
  data::GameRecord game;
  game.PlayerOne = "MARY JONES";
  game.PlayerTwo = "JOHN SMITH";
  game.PlayerOneWords = 1;
  game.PlayerTwoScore = 3;
  game.WordForTwo = {"AB", "Two letters"};
  // The first four keys win AB and close the pauses; c and y then answer the dialog for the next
  // word. The dictionary holds only ZEBRA, so the pick is certain. Score: 3 + 5 = 8.
  const Outcome o = Play(game,
                         "ABcc"
                         "cy",
                         game::kPlayerTwoGuesses, 0);
  EXPECT_EQ(o.Exit, -1);
  EXPECT_FALSE(o.GameOver);
  EXPECT_EQ(game.PlayerTwoScore, 8);
  EXPECT_EQ(game.PlayerTwoWords, 1);
  EXPECT_EQ(game.PlayerTwoDate, "12/22/26");
  EXPECT_EQ(game.WordForOne, (data::DictionaryEntry{"ZEBRA", "A striped horse"}));
  EXPECT_EQ(game.WordForTwo, data::DictionaryEntry{});
  EXPECT_EQ(game.PlayerOneScore, 0);
}

TEST_F(GuessTurnTest, PlayerOneEntersTheNextWordBeforeTheLastTurn) {
  WriteDictionary({{"ZEBRA", "A striped horse"}});
  data::GameRecord game = LastWordForOne("AB", "Two letters");
  // Below the turns per game, so the game goes on and player one must supply a word for player
  // two.
  game.PlayerTwoWords = 2;
  const Outcome o = Play(game,
                         "ABcc"
                         "cy");
  EXPECT_FALSE(o.GameOver);
  EXPECT_EQ(game.WordForTwo, (data::DictionaryEntry{"ZEBRA", "A striped horse"}));
  EXPECT_EQ(game.WordForOne, data::DictionaryEntry{});
}

TEST_F(GuessTurnTest, LeavingTheLetterPromptCostsTwoPointsALetterTried) {
  // The penalty is two points a letter but at least 5, taken from both totals and stopped at 0:
  // ABCD costs 8, so 20 becomes 12 and 10 becomes 2. Hits and misses count alike: A and B are in
  // ZEBRA, C and D are not.
  const struct {
    const char* keys;
    game::GuessKind kind;
    int32_t number;
    int16_t total;
    int16_t score;
    int16_t total_after;
    int16_t score_after;
  } cases[] = {
      {"ABCD", game::kPlayerTwoGuesses, 0, 20, 10, 12, 2},      // four letters: 8 points
      {"ABCDAcBc", game::kPlayerTwoGuesses, 0, 20, 10, 12, 2},  // repeats (each paused) add nothing
      {"A", game::kPlayerTwoGuesses, 0, 3, 4, 0, 0},            // fewer than three letters: 5
      {"", game::kPlayerTwoGuesses, 0, 9, 9, 4, 4},
      {"ABC", game::kPlayerOneGuesses, game::kNoGameRecord, 20, 10, 14,
       10},  // no game record to change
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Emptied for each case, so that the one record found afterwards is the one this turn wrote.
    dir.Write("vorluser.dat", "");
    data::GameRecord stored;
    stored.PlayerOne = "MARY JONES";
    stored.PlayerTwo = "JOHN SMITH";
    stored.PlayerOneScore = c.score;
    stored.PlayerTwoScore = c.score;
    stored.PlayerTwoWords = cs.Settings.TurnsPerGame;
    stored.WordForTwo = {"ZEBRA", "A striped horse"};
    stored.WordForOne = {"ZEBRA", "A striped horse"};
    const auto bytes = EncodeGameRecord(stored);
    dir.Write("vorlstat.dat", std::string(bytes.begin(), bytes.end()));
    cs.CurrentUser.TotalPoints = c.total;

    // The turn works on a copy; the checks below decode the file again and so see what was really
    // stored.
    data::GameRecord game = stored;
    const Outcome o = Play(game, c.keys, c.kind, c.number);
    EXPECT_EQ(o.Exit, 0);
    EXPECT_EQ(cs.CurrentUser.TotalPoints, c.total_after);

    const std::string users = dir.Read("vorluser.dat");
    // Must stop the test on failure, as decoding a shorter string would read past its end.
    ASSERT_EQ(users.size(), data::kUserRecordSize);
    const data::UserRecord written =
        data::DecodeUserRecord(reinterpret_cast<const uint8_t*>(users.data()));
    EXPECT_EQ(written.TotalPoints, c.total_after);

    const std::string games = dir.Read("vorlstat.dat");
    ASSERT_EQ(games.size(), data::kGameRecordSize);
    const data::GameRecord after =
        data::DecodeGameRecord(reinterpret_cast<const uint8_t*>(games.data()));
    const int16_t& guesser =
        c.kind == game::kPlayerTwoGuesses ? after.PlayerTwoScore : after.PlayerOneScore;
    EXPECT_EQ(guesser, c.score_after);
    EXPECT_EQ(after.WordForTwo, stored.WordForTwo) << "the word waits for the next call";
  }
}

TEST_F(GuessTurnTest, IdleLimitOfZeroEndsTheTurnAtTheFirstMinuteChange) {
  cs.Door.IdleMinutes = 0;
  data::GameRecord game = LastWordForOne("ZEBRA", "A striped horse");
  cs.CurrentUser.TotalPoints = 10;
  const Outcome o = Play(game, "");
  EXPECT_EQ(o.Exit, 0);
  // No letter was tried, so the minimum of 5 applies: 10 - 5.
  EXPECT_EQ(cs.CurrentUser.TotalPoints, 5);
  EXPECT_EQ(t.console.status_lines.size(), 2u) << "the turn's own, and one minute change";
}

TEST_F(GuessTurnTest, MissingPictureIsARunTimeError) {
  // The noose is the first picture of a turn, so the error comes before any key is read.
  std::remove((dir.path() + "/noose.ans").c_str());
  data::GameRecord game = LastWordForOne("APPLE", "A fruit");
  EXPECT_EQ(Play(game, "").Exit, platform::kFileNotFound);
}

TEST_F(GuessTurnTest, NoTimeLeftAtTheStartEndsWithoutPenalty) {
  // Unlike an idle caller, one without time never gets to see the word, so the turn ends before
  // the first picture and the total stays at 10.
  cs.Door.Info.TimeAllowed = 0;
  cs.CurrentUser.TotalPoints = 10;
  data::GameRecord game = LastWordForOne("APPLE", "A fruit");
  EXPECT_EQ(Play(game, "").Exit, 0);
  EXPECT_EQ(cs.CurrentUser.TotalPoints, 10);
  EXPECT_EQ(Output().find("[noose.ans]"), std::string::npos);
}

// Taking 8 from 6 gives 0, not -2, and the opponent's 10 is untouched until the second call names
// player one as guesser.
TEST(DeductPoints, TakesFromTheGuesserNeverBelowZero) {
  data::GameRecord g;
  g.PlayerOneScore = 10;
  g.PlayerTwoScore = 6;
  DeductPoints(g, game::kPlayerTwoGuesses, 8);
  EXPECT_EQ(g.PlayerTwoScore, 0);
  EXPECT_EQ(g.PlayerOneScore, 10);
  DeductPoints(g, game::kPlayerOneGuesses, 8);
  EXPECT_EQ(g.PlayerOneScore, 2);
}

TEST_F(GuessTurnTest, ScorePanelShowsBothPlayersFromColumnForty) {
  data::GameRecord g;
  g.PlayerOne = "ALEXANDRINA WOLKENSTEIN";  // cut to 17 characters
  g.PlayerTwo = "JOHN SMITH";
  g.PlayerOneScore = 12;
  g.PlayerOneWords = 2;
  g.PlayerTwoScore = 0;
  g.PlayerTwoWords = 1;
  game::ShowScorePanel(cs, g);
  // Each row sets its own cursor position, so the panel does not depend on the line ends, which
  // return to column 1.
  EXPECT_EQ(
      Output(),
      "\x1b[3;40H\x1b[1m\x1b[36mPlayer one:\x1b[32mALEXANDRINA WOLKE\x1b[36m score:\x1b[32m12\r\n"
      "\x1b[4;40H\x1b[1m\x1b[36mwords entered:\x1b[32m2\r\n"
      "\x1b[5;40H\x1b[1m\x1b[36mPlayer two:\x1b[32mJOHN SMITH\x1b[36m score:\x1b[32m0\r\n"
      "\x1b[6;40H\x1b[1m\x1b[36mwords entered:\x1b[32m1\r\n");
}

}  // namespace
}  // namespace vorlan::testing
