// Callers playing each other through the shared files: a whole game across calls, two nodes
// accepting the same open game at once, a game ending on one node while another plays a turn,
// and the games limit with the challenge list.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"
#include "door_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {
namespace {

namespace fs = std::filesystem;
using vorlan::testing::Bytes;

// The file's bytes, which must be whole records.
std::string WholeRecords(const fs::path& path, std::size_t size) {
  // EXPECT, not ASSERT: gtest's ASSERT macros can't be used in a function that returns a value, so
  // a torn file fails the test but its bytes still go to the parser. An empty file passes, since 0
  // % size is 0.
  std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes.size() % size, 0u) << "a partial record in " << path;
  return bytes;
}

// `games` holds zero-based record numbers in vorlstat.dat and must fit in GameSlots, since the
// copy has no bound of its own. {0, 2} gives slots 0 and 2 and a GameCount of 2; the later slots
// keep the record's defaults.
data::UserRecord Member(const std::string& name, std::vector<int32_t> games) {
  data::UserRecord u;
  u.UserName = name;
  // Date and day number must agree: December 21 is day 334 + 21 = 355 of a common year.
  u.LastCallDate = "12/21/26";
  u.LastCallDay = 355;
  for (std::size_t i = 0; i < games.size(); ++i) u.GameSlots[i] = games[i];
  u.GameCount = static_cast<int16_t>(games.size());
  return u;
}

// An empty `two` makes an open game that other callers can accept. A non-empty `for_two` or
// `for_one` is the word that player has yet to guess. PlayerOneWords is fixed at 1, so pass
// `two_words` as 1 when player two has given a word as well.
data::GameRecord Game(const std::string& one, const std::string& two, const std::string& for_two,
                      const std::string& for_one = "", int16_t two_words = 0) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.PlayerOneDate = "12/21/26";
  g.PlayerOneDay = 355;
  g.PlayerOneWords = 1;
  g.PlayerTwoWords = two_words;
  if (!for_two.empty()) g.WordForTwo = {for_two, "A word"};
  if (!for_one.empty()) g.WordForOne = {for_one, "A word"};
  return g;
}

// Relies on the list being packed from the front: the first GameCount slots count and whatever
// follows is left out.
std::vector<int32_t> UsedSlots(const data::UserRecord& u) {
  return {u.GameSlots.begin(), u.GameSlots.begin() + u.GameCount};
}

// The main menu is back: every variant ends with its help choice.
constexpr const char* kMenuShown = kMenuPrompt;

class CallerGames : public ::testing::Test {
 protected:
  CallerGames() {
    InstallGallows(inst);
    inst.WriteConfig(config);
  }

  // Reads the file afresh on each call, so the result is a snapshot: call it after the doors have
  // saved and quit.
  std::vector<data::GameRecord> Games() const {
    return testing::GamesIn(WholeRecords(inst.Dir() / "vorlstat.dat", data::kGameRecordSize));
  }
  std::vector<data::UserRecord> Users() const {
    return testing::UsersIn(WholeRecords(inst.Dir() / "vorluser.dat", data::kUserRecordSize));
  }
  // The pointer leads into `users`, so that vector must outlive it. A temporary Users() will do
  // only within the one expression that reads the field.
  const data::UserRecord* FindUser(const std::vector<data::UserRecord>& users,
                                   const std::string& name) {
    for (const auto& u : users) {
      if (u.UserName == name) return &u;
    }
    ADD_FAILURE() << name << " has no record";
    return nullptr;
  }

  // One call on node 1 from the menu to the quit; `play` works the menu choices.
  void Call(const std::string& first, const std::string& last,
            const std::function<void(DoorProcess&)>& play) {
    PlayCall(inst, Caller(first, last), StillClock(), play);
  }

  // Answers a pause prompt, and quits at the menu that follows.
  static void ContinueAndQuit(DoorProcess& d) {
    // A failed ASSERT_TRUE in this helper returns from the helper alone; the test that called it
    // goes on.
    d.Type("C");
    ASSERT_TRUE(d.WaitForText(kMenuShown));
    d.Type("Q");
    EXPECT_EQ(d.WaitForExit(), 0);
  }

  Installation inst;
  // Changes to this copy reach the door only through inst.WriteConfig, so a test that sets a line
  // after the constructor has to write it again.
  Config config;
};

// `turns` stays text because it goes straight into a configuration line; the test parses it for
// the arithmetic. `name` becomes the test's suffix, so it may hold only characters gtest allows
// there.
struct WholeGame {
  const char* name;
  const char* turns;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of WholeGame;
// without it a failing case would be printed as raw bytes.
void PrintTo(const WholeGame& c, std::ostream* os) {
  *os << c.name;
}

class WholeGameAcrossCalls : public CallerGames, public ::testing::WithParamInterface<WholeGame> {};

TEST_P(WholeGameAcrossCalls, EndsInTheBulletinsAndLeavesBothCallersLists) {
  config.Line(2) = GetParam().turns;
  inst.WriteConfig(config);
  const int turns = std::stoi(GetParam().turns);

  Call("Ann", "Lee", StartGame);
  ASSERT_EQ(Games().size(), 1u);
  EXPECT_EQ(Games()[0].WordForTwo.Word, "ZEBRA");

  // Bob accepts and plays the first turn with a miss: 9 points to Ann's 10 a word.
  Call("Bob", "Smith", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE", 1); });
  // Runs turns - 1 times: not at all for 1, once for 2. With the start, Bob's acceptance and Ann's
  // last call that makes 2 * turns + 1 calls, and both players guess `turns` words.
  for (int turn = 1; turn < turns; ++turn) {
    Call("Ann", "Lee", [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH"); });
    Call("Bob", "Smith",
         [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH", 1); });
  }
  // Ann's last word ends the game.
  Call("Ann", "Lee", [](DoorProcess& d) {
    // PlayTurn, not TakeTurn: the last turn leads to the result instead of the choice of a new
    // word, so the screens after it are worked here by hand.
    PlayTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH");
    ASSERT_TRUE(d.WaitForText("Congradulations ANN LEE you just beat"));
    EXPECT_TRUE(d.WaitForText("BOB SMITH"));
    d.Type("C");
    ASSERT_TRUE(d.WaitForText(kMenuShown));
    // No game of hers is left to play.
    EXPECT_EQ(d.Screen().find("P[L]ay"), std::string::npos);
  });

  EXPECT_TRUE(Games().empty());
  const std::vector<data::UserRecord> users = Users();
  ASSERT_EQ(users.size(), 2u);
  const data::UserRecord* ann = FindUser(users, "ANN LEE");
  const data::UserRecord* bob = FindUser(users, "BOB SMITH");
  ASSERT_TRUE(ann && bob);
  EXPECT_EQ(ann->GameCount, 0);
  EXPECT_EQ(bob->GameCount, 0);
  // -1 marks an empty slot; a zero would name the first game in the file.
  EXPECT_EQ(ann->GameSlots[0], -1);
  EXPECT_EQ(bob->GameSlots[0], -1);
  EXPECT_EQ(ann->Wins, 1);
  EXPECT_EQ(bob->Wins, 0);
  // Bob's one miss a turn costs him a point each time: over two turns Ann has 20 and Bob 18.
  EXPECT_EQ(ann->TotalPoints, 10 * turns);
  EXPECT_EQ(bob->TotalPoints, 9 * turns);

  const std::string winners = ReadFile(inst.Dir() / "winners.bul");
  const std::string shown = vorlan::testing::Visible(winners);
  EXPECT_NE(shown.find("WINNERS CIRCLE"), std::string::npos);
  // The name is padded to 17 characters (7 + 10), then comes CP437's vertical line. The blank
  // after \xB3 also ends the hex escape.
  const std::string row =
      std::string("ANN LEE") + std::string(10, ' ') + " \xB3 " + std::to_string(10 * turns);
  EXPECT_NE(shown.find(row), std::string::npos) << shown;
  EXPECT_NE(shown.find("BOB SMITH"), std::string::npos);
  EXPECT_NE(ReadFile(inst.Dir() / "TOPTEN.BUL").find("ANN LEE"), std::string::npos);
  const std::string board = ReadFile(inst.Dir() / "vorlan.sco");
  // Without this an empty scoreboard would pass the next check for the wrong reason.
  EXPECT_FALSE(board.empty());
  EXPECT_EQ(board.find("ANN LEE"), std::string::npos) << "the finished game left the scoreboard";
}

INSTANTIATE_TEST_SUITE_P(Turns, WholeGameAcrossCalls,
                         ::testing::Values(WholeGame{"OneTurnEach", "1"},
                                           WholeGame{"TwoTurnsEach", "2"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CallerGames, TwoNodesAcceptingTheSameOpenGameAtOnceLetExactlyOnePlayIt) {
  inst.WriteFile("vorlstat.dat", Bytes({Game("CAROL KING", "", "ZEBRA")}));
  inst.WriteFile("vorluser.dat", Bytes({Member("CAROL KING", {0})}));
  inst.WriteDropFile(Caller("Ann", "Lee"), "DORINFO2.DEF");
  inst.WriteDropFile(Caller("Bob", "Smith"), "DORINFO3.DEF");
  DoorProcess two(inst, Node("2NODE"));
  DoorProcess three(inst, Node("3NODE"));
  ASSERT_TRUE(two.WaitForText(kMenuShown, 10s));
  ASSERT_TRUE(three.WaitForText(kMenuShown, 10s));
  two.Type("C");
  three.Type("C");
  // Both lists must be on screen before either node types 1; otherwise the slower one could draw
  // its list after the game was gone and never meet the refusal.
  ASSERT_TRUE(two.WaitForText("[1] CAROL KING"));
  ASSERT_TRUE(three.WaitForText("[1] CAROL KING"));
  two.Type("1\r");
  three.Type("1\r");

  const auto playing = [](DoorProcess& d) {
    return d.Screen().find("Available letters are") != std::string::npos;
  };
  const auto refused = [](DoorProcess& d) {
    return d.Screen().find("Sorry, that game has just been taken by another player.") !=
           std::string::npos;
  };
  // Which node wins is left to timing, so either answer ends the wait.
  ASSERT_TRUE(two.WaitUntil([&] { return playing(two) || refused(two); }, 10s, "node 2 answered"));
  ASSERT_TRUE(
      three.WaitUntil([&] { return playing(three) || refused(three); }, 10s, "node 3 answered"));
  // Each node is playing or refused by now, so unequal means one of each; two players or two
  // refusals both fail.
  ASSERT_NE(playing(two), playing(three)) << "exactly one node plays the game";
  // The roles are settled before more keys go out, because playing() reads the present screen and
  // would turn false once the winner moves on.
  DoorProcess& winner = playing(two) ? two : three;
  DoorProcess& loser = playing(two) ? three : two;
  const std::string player = playing(two) ? "ANN LEE" : "BOB SMITH";
  const std::string other = playing(two) ? "BOB SMITH" : "ANN LEE";

  EXPECT_TRUE(loser.WaitForText("Press (P)ause"));
  ContinueAndQuit(loser);

  // Five right letters without a miss earn 10 points, and the two c's answer the pauses after the
  // word and its definition.
  winner.Type("ZEBRAcc");
  ComputerPick(winner);
  ASSERT_TRUE(winner.WaitForText(kMenuShown));
  winner.Type("Q");
  EXPECT_EQ(winner.WaitForExit(), 0);

  const std::vector<data::GameRecord> games = Games();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].PlayerOne, "CAROL KING");
  EXPECT_EQ(games[0].PlayerTwo, player);
  EXPECT_EQ(games[0].PlayerTwoScore, 10);
  EXPECT_EQ(games[0].WordForOne.Word, "ZEBRA");
  EXPECT_TRUE(games[0].WordForTwo.Word.empty());
  const std::vector<data::UserRecord> users = Users();
  // Carol and both callers: the refused one has a record too, with an empty list.
  ASSERT_EQ(users.size(), 3u);
  const data::UserRecord* p = FindUser(users, player);
  const data::UserRecord* o = FindUser(users, other);
  ASSERT_TRUE(p && o);
  EXPECT_EQ(p->GameCount, 1);
  EXPECT_EQ(p->GameSlots[0], 0);
  EXPECT_EQ(p->TotalPoints, 10);
  EXPECT_EQ(o->GameCount, 0);
  EXPECT_EQ(o->GameSlots[0], -1);
  EXPECT_EQ(FindUser(users, "CAROL KING")->GameCount, 1);
}

TEST_F(CallerGames, AGameEndingOnOneNodeMovesTheGameAnotherNodeIsPlaying) {
  config.Line(2) = "1";
  inst.WriteConfig(config);
  // Game 1 waits for Ann's last word; game 2 for Dave's first guess.
  inst.WriteFile("vorlstat.dat", Bytes({Game("CAROL KING", "", "ZEBRA"),
                                        Game("ANN LEE", "BOB SMITH", "", "ZEBRA", 1),
                                        Game("CAROL KING", "DAVE ROSS", "ZEBRA")}));
  // The lists name the records above by zero-based position, so Dave's game is 2 until record 1
  // goes.
  inst.WriteFile("vorluser.dat", Bytes({Member("CAROL KING", {0, 2}), Member("ANN LEE", {1}),
                                        Member("BOB SMITH", {1}), Member("DAVE ROSS", {2})}));
  inst.WriteDropFile(Caller("Dave", "Ross"), "DORINFO2.DEF");
  inst.WriteDropFile(Caller("Ann", "Lee"), "DORINFO3.DEF");
  DoorProcess dave(inst, Node("2NODE"));
  DoorProcess ann(inst, Node("3NODE"));
  ASSERT_TRUE(dave.WaitForText(kMenuShown, 10s));
  ASSERT_TRUE(ann.WaitForText(kMenuShown, 10s));

  // Dave is in his turn when Ann's game ends.
  PlayTurn(dave, 'L', "Game #1 1:CAROL KING 2:DAVE ROSS");
  // Dave has guessed his word but not yet given the next one, so his turn is still to be finished
  // while the file changes under him.
  ASSERT_TRUE(dave.WaitForText("[E]nter a word"));
  // Game #1 is a place in the caller's own list, not in the file: it was record 2 for Dave and is
  // record 1 for Ann.
  PlayTurn(ann, 'L', "Game #1 1:ANN LEE 2:BOB SMITH");
  ASSERT_TRUE(ann.WaitForText("you just beat"));
  ContinueAndQuit(ann);

  // Sent only after Ann's door has quit, so Dave's turn is saved when his game already sits at
  // record 1.
  dave.Type("C");
  ASSERT_TRUE(dave.WaitForText("Computer picked"));
  dave.Type("Y");
  ASSERT_TRUE(dave.WaitForText(kMenuShown));
  dave.Type("Q");
  EXPECT_EQ(dave.WaitForExit(), 0);

  const std::vector<data::GameRecord> games = Games();
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0], Game("CAROL KING", "", "ZEBRA"));
  EXPECT_EQ(games[1].PlayerTwo, "DAVE ROSS");
  EXPECT_EQ(games[1].PlayerTwoScore, 10);
  EXPECT_EQ(games[1].WordForOne.Word, "ZEBRA");
  const std::vector<data::UserRecord> users = Users();
  // Removing record 1 moves record 2 down, so Carol's {0, 2} must become {0, 1}; her first game
  // lies below the gap and keeps its number.
  EXPECT_EQ(UsedSlots(*FindUser(users, "CAROL KING")), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(UsedSlots(*FindUser(users, "DAVE ROSS")), (std::vector<int32_t>{1}));
  EXPECT_EQ(FindUser(users, "ANN LEE")->GameCount, 0);
  EXPECT_EQ(FindUser(users, "BOB SMITH")->GameCount, 0);
  EXPECT_EQ(FindUser(users, "ANN LEE")->Wins, 1);
}

TEST_F(CallerGames, ChallengeListShowsOtherCallersOpenGamesAndTheLimitRefusesSAndC) {
  inst.WriteFile("vorlstat.dat",
                 Bytes({Game("ANN LEE", "", "ZEBRA"), Game("CAROL KING", "DAVE ROSS", "ZEBRA"),
                        Game("BOB SMITH", "", "ZEBRA")}));
  inst.WriteFile("vorluser.dat", Bytes({Member("ANN LEE", {0}), Member("BOB SMITH", {2})}));
  Call("Ann", "Lee", [](DoorProcess& d) {
    d.Type("C");
    // Bob's game is the third record but the first choice: Ann's own game and the one that already
    // has two players take no number.
    ASSERT_TRUE(d.WaitForText("[1] BOB SMITH"));
    const std::string screen = d.Screen();
    EXPECT_EQ(screen.find("[2]"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("CAROL KING"), std::string::npos) << screen;
    d.Type("q\r");
    ASSERT_TRUE(d.WaitForText(kMenuShown));
  });

  config.Line(6) = "1";
  inst.WriteConfig(config);
  Call("Ann", "Lee", [](DoorProcess& d) {
    for (const char* choice : {"S", "C"}) {
      d.Type(choice);
      ASSERT_TRUE(d.WaitForText(" Sorry, only allowed 1 games.")) << choice;
      d.Type("C");
      ASSERT_TRUE(d.WaitForText(kMenuShown));
      // The old refusal must be off the screen before the next choice, or the second round would
      // match the first round's message.
      ASSERT_TRUE(d.WaitUntil([&] { return d.Screen().find("Sorry") == std::string::npos; }, 5s,
                              "the menu drawn again"));
    }
  });
  EXPECT_EQ(Games().size(), 3u);
  EXPECT_EQ(FindUser(Users(), "ANN LEE")->GameCount, 1);
}

}  // namespace
}  // namespace vorlan::e2e
