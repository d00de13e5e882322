// Starting games, the challenge list and the caller's own games, driven by
// typed keys against real files in a temporary directory.
#include "game/caller_games.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"
#include "game/game_fixture.h"
#include "game/guess_turn.h"

namespace vorlan::testing {
namespace {

// Setup lays down whole game and user files built from small record helpers, and the files are
// decoded again after the run, so the checks see what reached the disk as well as what cs holds. A
// fixture test queues its keys with Type before Run enters StartGame, ChallengeUser or
// PlayYourGames, and the keys must match the prompts and pauses in order. Run is expected to give
// -1 when the part returns by itself and 0 when the idle limit ends the call. TurnKind is checked
// directly, since it needs just a record and a name.
data::UserRecord Member(const std::string& name, std::vector<int32_t> games, int16_t points = 0) {
  data::UserRecord u;
  u.UserName = name;
  u.TotalPoints = points;
  // Takes at most kGameSlotCount numbers; the slots after them keep the record's default.
  for (std::size_t i = 0; i < games.size(); ++i) u.GameSlots[i] = games[i];
  // The count must agree with the slots: OverGamesLimit compares it, and StoreOwnGame puts the
  // next game at that index. With {1} the next game goes into slot 1.
  u.GameCount = static_cast<int16_t>(games.size());
  return u;
}

// A word is named for the player who must guess it, and player two's comes first: Game("JOHN
// SMITH", "CY", "", "AB") is player one's turn at AB.
data::GameRecord Game(const std::string& one, const std::string& two, const std::string& for_two,
                      const std::string& for_one = "") {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneWords = 1;
  // An empty word leaves the whole entry at its default, definition included, so that whole
  // records can be compared.
  if (!for_two.empty()) g.WordForTwo = {for_two, "A word"};
  if (!for_one.empty()) g.WordForOne = {for_one, "A word"};
  return g;
}

std::vector<data::GameRecord> GamesIn(const std::string& bytes) {
  std::vector<data::GameRecord> out;
  // Stops before a tail shorter than one record; an empty file gives no games.
  for (std::size_t at = 0; at + data::kGameRecordSize <= bytes.size();
       at += data::kGameRecordSize) {
    out.push_back(data::DecodeGameRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  }
  return out;
}

std::vector<data::UserRecord> UsersIn(const std::string& bytes) {
  std::vector<data::UserRecord> out;
  for (std::size_t at = 0; at + data::kUserRecordSize <= bytes.size();
       at += data::kUserRecordSize) {
    out.push_back(data::DecodeUserRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  }
  return out;
}

class CallerGamesTest : public GameTest {
 protected:
  CallerGamesTest() {
    cs.Settings.GamesPerPlayer = 10;
    // With a single word the random pick can only land on record 0, so the tests can expect ZEBRA
    // whatever the seed.
    WriteDictionary({{"ZEBRA", "A striped horse"}});
  }
  void Setup(const std::vector<data::GameRecord>& games, std::vector<data::UserRecord> users) {
    dir.Write("vorlstat.dat", Bytes(games));
    dir.Write("vorluser.dat", Bytes(users));
    for (std::size_t i = 0; i < users.size(); ++i) {
      // The caller is found by name and may stand anywhere in the list; his index becomes his
      // record number in the user file. Memory and file must start out alike, because the parts
      // under test update both.
      if (users[i].UserName == "JOHN SMITH") {
        cs.CurrentUser = users[i];
        cs.UserRecordNumber = static_cast<int32_t>(i);
      }
    }
  }
  std::vector<data::GameRecord> Games() const { return GamesIn(dir.Read("vorlstat.dat")); }
  std::vector<data::UserRecord> Users() const { return UsersIn(dir.Read("vorluser.dat")); }
};

// For the third case IsTurnOf lets JOHN through, and as player one is MARY the answer is
// kPlayerTwoGuesses. The fourth has JOHN as player one and no word for player two, which gives
// kPlayerOneGuesses.
TEST(TurnKindTest, WhoseTurnItIs) {
  const struct {
    data::GameRecord game;
    std::optional<game::GuessKind> john;
  } cases[] = {
      {Game("JOHN", "", "ZEBRA"), {}},                           // open: waits for a player two
      {Game("JOHN", "MARY", "ZEBRA"), {}},                       // Mary guesses the opening word
      {Game("MARY", "JOHN", "ZEBRA"), game::kPlayerTwoGuesses},  // John guesses Mary's word
      {Game("JOHN", "MARY", "", "ZEBRA"), game::kPlayerOneGuesses},  // Mary's word for him
      {Game("MARY", "JOHN", "", "ZEBRA"), {}},                       // Mary's turn
      {Game("john", "MARY", "", "ZEBRA"), {}},                       // names compare exactly
      {Game("", "JOHN", "ZEBRA"), {}},      // no player one: not a game to play
      {Game("JOHN", "", "", "ZEBRA"), {}},  // no player two: never player one's turn
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::TurnKind(c.game, "JOHN"), c.john)
        << c.game.PlayerOne << "/" << c.game.PlayerTwo << "/" << c.game.WordForTwo.Word;
  }
}

TEST_F(CallerGamesTest, StartGameStoresAnOpenGameAndAddsItToTheCallersList) {
  Setup({Game("MARY", "BOB", "APPLE")}, {Member("MARY", {0}), Member("JOHN SMITH", {})});
  Type(
      "y"
      "cy");
  EXPECT_EQ(Run([&] { game::StartGame(cs); }), -1);
  ASSERT_EQ(Games().size(), 2u);
  data::GameRecord expected = Game("JOHN SMITH", "", "ZEBRA");
  // Game fills in "A word", while a picked word brings its definition from the dictionary.
  expected.WordForTwo.Definition = "A striped horse";
  expected.PlayerOneDate = "12/22/26";
  // The 30th of November is day 334 in a year without a leap day, and 334 + 22 = 356.
  expected.PlayerOneDay = 356;
  EXPECT_EQ(Games()[1], expected);
  EXPECT_EQ(Users()[1].GameCount, 1);
  // The new game's number is the record count before the append, here 1, as MARY's game is record
  // 0.
  EXPECT_EQ(Users()[1].GameSlots[0], 1);
  EXPECT_EQ(cs.CurrentUser.GameSlots[0], 1);
  EXPECT_NE(dir.Read("vorlan.sco").find("JOHN SMITH"), std::string::npos);
}

TEST_F(CallerGamesTest, StartGameAnsweredNoChangesNothing) {
  Setup({}, {Member("JOHN SMITH", {})});
  // The x is neither Y nor N, so the question goes on waiting until the n.
  Type("xn");
  EXPECT_EQ(Run([&] { game::StartGame(cs); }), -1);
  EXPECT_TRUE(Games().empty());
  EXPECT_NE(Visible(Output()).find("Are you sure you want to start a game?- "), std::string::npos);
}

TEST_F(CallerGamesTest, RefusalsComeBeforeAnyQuestion) {
  std::vector<data::GameRecord> full(game::kMostGames, Game("MARY", "BOB", "APPLE"));
  std::vector<int32_t> many(data::kGameSlotCount);
  // Fills every slot. A limit of 200 is cut to min(200, 75) = 75, and a count of 75 is no longer
  // below it. The listed games need not exist, since only the count is looked at.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int32_t>(i);
  const struct {
    const char* what;
    std::vector<data::GameRecord> games;
    std::vector<int32_t> own;
    uint8_t limit;
    bool words;
    const char* message;
  } cases[] = {
      {"games limit", {}, {0, 1}, 2, true, " Sorry, only allowed 2 games."},
      {"above 75 counts as 75", {}, many, 200, true, " Sorry, only allowed 75 games."},
      {"no words", {}, {}, 10, false, "The dictionary has no words yet. Please tell the sysop."},
  };
  for (const auto& c : cases) {
    for (auto* part : {&game::StartGame, &game::ChallengeUser}) {
      SCOPED_TRACE(c.what);
      // Output left from the case before would satisfy the search for a message or spoil the
      // search for a question.
      t.console.output.clear();
      Setup(c.games, {Member("JOHN SMITH", c.own)});
      cs.Settings.GamesPerPlayer = c.limit;
      if (!c.words) dir.Write("vorlan.wrd", "");
      Type("c");  // the pause prompt
      EXPECT_EQ(Run([&] { part(cs); }), -1);
      EXPECT_NE(Visible(Output()).find(c.message), std::string::npos) << Visible(Output());
      EXPECT_EQ(Visible(Output()).find("Are you sure"), std::string::npos);
      EXPECT_EQ(Visible(Output()).find("Who would"), std::string::npos);
      WriteDictionary({{"ZEBRA", "A striped horse"}});
    }
  }
  // Without words no turn could end, so the caller's own games wait too.
  Setup({Game("MARY", "JOHN SMITH", "AB")}, {Member("JOHN SMITH", {0})});
  dir.Write("vorlan.wrd", "");
  Type("c");
  EXPECT_EQ(Run([&] { game::PlayYourGames(cs); }), -1);
  EXPECT_NE(Visible(Output()).find("The dictionary has no words yet."), std::string::npos);
  EXPECT_EQ(Visible(Output()).find("Game #1"), std::string::npos);
  // StartGame looks for words before it looks at the size of the game file, so the dictionary must
  // be back for the next refusal to be reached.
  WriteDictionary({{"ZEBRA", "A striped horse"}});

  t.console.output.clear();
  Setup(full, {Member("JOHN SMITH", {})});
  Type("c");
  EXPECT_EQ(Run([&] { game::StartGame(cs); }), -1);
  EXPECT_NE(
      Visible(Output()).find("The game file is full. Please try again when a game has ended."),
      std::string::npos);
  EXPECT_EQ(Games().size(), static_cast<std::size_t>(game::kMostGames));
}

TEST_F(CallerGamesTest, ChallengeListsOnlyOtherCallersOpenGames) {
  Setup({Game("MARY", "", "APPLE"), Game("JOHN SMITH", "", "PEAR"), Game("BOB", "CY", "PLUM"),
         Game("CY", "", "", "KIWI"), Game("DEE", "", "AB")},
        {Member("JOHN SMITH", {1}), Member("MARY", {0}), Member("DEE", {4})});
  Type("quit\r");
  EXPECT_EQ(Run([&] { game::ChallengeUser(cs); }), -1);
  const std::string shown = Visible(Output());
  // The numbers shown are places in the list, not record numbers: DEE's game is record 4 but [2].
  // CY's game has no player two either, yet is left out because a word waits for player one.
  EXPECT_NE(shown.find("Who would you like to challenge?\r\n[1] MARY\r\n[2] DEE\r\n"
                       "Enter game number to challenge, or [Q]uit-"),
            std::string::npos)
      << shown;

  // One past the end, one below the start and no number at all. Each ends ChallengeUser at once,
  // where PlayYourGames would ask again.
  for (const char* bad : {"3", "0", "x"}) {
    t.console.output.clear();
    Type(std::string(bad) + "\r");
    EXPECT_EQ(Run([&] { game::ChallengeUser(cs); }), -1);
    EXPECT_NE(Visible(Output()).find("No such game number!"), std::string::npos) << bad;
  }
  EXPECT_EQ(Users()[0].GameCount, 1);
}

TEST_F(CallerGamesTest, AcceptedGameIsClaimedAndItsFirstTurnWrittenBack) {
  Setup({Game("MARY", "", "APPLE"), Game("DEE", "", "AB")},
        {Member("JOHN SMITH", {}, 4), Member("DEE", {1})});
  Type(
      "2\r"
      "ABcc"
      "cy");
  EXPECT_EQ(Run([&] { game::ChallengeUser(cs); }), -1);
  const data::GameRecord after = Games()[1];
  EXPECT_EQ(after.PlayerTwo, "JOHN SMITH");
  EXPECT_EQ(after.PlayerTwoScore, 5);
  // The guessed word is cleared and the new one waits for player one, which passes the turn to
  // DEE.
  EXPECT_EQ(after.WordForTwo, data::DictionaryEntry{});
  EXPECT_EQ(after.WordForOne.Word, "ZEBRA");
  EXPECT_EQ(Games()[0], Game("MARY", "", "APPLE"));
  EXPECT_EQ(Users()[0].GameCount, 1);
  EXPECT_EQ(Users()[0].GameSlots[0], 1);
  // The turn's 5 points are added to the 4 he came with.
  EXPECT_EQ(cs.CurrentUser.TotalPoints, 9);
  EXPECT_EQ(cs.CurrentUser.GameCount, 1);
}

TEST_F(CallerGamesTest, ChallengerCutOffInTheFirstTurnFindsTheGameWaitingAsHisTurn) {
  Setup({Game("DEE", "", "AB")}, {Member("JOHN SMITH", {}, 20), Member("DEE", {0})});
  Type(
      "1\r"
      "X");  // one letter, then no key until the idle limit
  // The claim is written before the guessing starts, so the name, the word and the list entry
  // below are all on disk although EndTurn is never reached.
  EXPECT_EQ(Run([&] { game::ChallengeUser(cs); }), 0);
  const data::GameRecord after = Games()[0];
  EXPECT_EQ(after.PlayerTwo, "JOHN SMITH");
  EXPECT_EQ(after.WordForTwo.Word, "AB");
  EXPECT_EQ(game::TurnKind(after, "JOHN SMITH"), game::kPlayerTwoGuesses);
  EXPECT_EQ(Users()[0].GameCount, 1);
  EXPECT_EQ(Users()[0].GameSlots[0], 0);
  // Breaking off the turn costs 5 of his 20 points.
  EXPECT_EQ(Users()[0].TotalPoints, 15);
}

TEST_F(CallerGamesTest, OwnGamesListShowsOnlyGamesWaitingForHisTurn) {
  Setup({Game("MARY", "JOHN SMITH", "AB"), Game("JOHN SMITH", "", "PEAR"),
         Game("JOHN SMITH", "BOB", "PLUM"), Game("JOHN SMITH", "CY", "", "AB")},
        {Member("JOHN SMITH", {0, 1, 2, 3})});
  // Records 0 and 3 are listed as 1 and 2, so 3 is out of range. The first four answers are each
  // refused, and the 2 then opens record 3.
  Type(
      "0\r"
      "3\r"
      "x\r"
      "q\r"
      "2\r"
      "ABcc"
      "cy");
  EXPECT_EQ(Run([&] { game::PlayYourGames(cs); }), -1);
  const std::string shown = Visible(Output());
  EXPECT_NE(shown.find("Who would you like to challenge?\r\nGame #1 1:MARY 2:JOHN SMITH\r\n"
                       "Game #2 1:JOHN SMITH 2:CY\r\nEnter game number"),
            std::string::npos)
      << shown;
  // Q is no answer once a wrong one was given; only a listed number is.
  EXPECT_EQ(Count(shown, "Incorrect input. Enter game number."), 4u);
  const data::GameRecord after = Games()[3];
  EXPECT_EQ(after.PlayerOneScore, 5);
  // The word he gives for CY counts as his second.
  EXPECT_EQ(after.PlayerOneWords, 2);
  EXPECT_EQ(after.WordForTwo.Word, "ZEBRA");
  EXPECT_EQ(after.WordForOne, data::DictionaryEntry{});
  EXPECT_EQ(Games()[0], Game("MARY", "JOHN SMITH", "AB"));
}

TEST_F(CallerGamesTest, OwnGamesListWithNoEntryTellsTheCaller) {
  Setup({Game("JOHN SMITH", "", "PEAR")}, {Member("JOHN SMITH", {0})});
  // With nothing to list there is no number prompt, so the one key answers the pause after the
  // refusal.
  Type("c");
  EXPECT_EQ(Run([&] { game::PlayYourGames(cs); }), -1);
  EXPECT_NE(Visible(Output()).find("None of your games is waiting for your turn."),
            std::string::npos);
  EXPECT_EQ(Visible(Output()).find("Enter game number"), std::string::npos);
}

TEST_F(CallerGamesTest, ConcedingInTheOwnGamesListEndsTheGame) {
  data::GameRecord game = Game("JOHN SMITH", "CY", "", "AB");
  // Equal scores, so that the end has to settle a draw.
  game.PlayerOneScore = 7;
  game.PlayerTwoScore = 7;
  Setup({Game("MARY", "", "APPLE"), game},
        {Member("CY", {1}), Member("JOHN SMITH", {1}), Member("MARY", {0})});
  // The concession, the two pause prompts of the lost word, the next word,
  // then the pause prompt of the game's end.
  Type(
      "1\r"
      "=cy"
      "cc"
      "cy"
      "c");
  EXPECT_EQ(Run([&] { game::PlayYourGames(cs); }), -1);
  // The finished game was record 1 and is taken out of the file, not stored with both words empty.
  EXPECT_EQ(Games(), std::vector<data::GameRecord>{Game("MARY", "", "APPLE")});
  const std::vector<data::UserRecord> users = Users();
  EXPECT_EQ(users[0].Wins, 1);  // a draw goes to player two
  EXPECT_EQ(users[0].GameCount, 0);
  EXPECT_EQ(users[1].GameCount, 0);
  // MARY's game lies below the removed record, so its number stays 0.
  EXPECT_EQ(users[2].GameSlots[0], 0);
  EXPECT_EQ(cs.CurrentUser.GameCount, 0);
  EXPECT_NE(Visible(Output()).find("Sorry JOHN SMITH, but "), std::string::npos);
  EXPECT_NE(dir.Read("winners.bul").find("CY"), std::string::npos);
}

}  // namespace
}  // namespace vorlan::testing
