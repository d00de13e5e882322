// Three boards and a hub playing through `vorlan league toss`: a whole game
// between callers of two boards, and two boards claiming one game at once.
#include <gtest/gtest.h>

#include "league_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {
namespace {

using vorlan::testing::Visible;

// Bob claims on B and plays two turns, Ann plays two on A, and a Round after each call carries
// that turn to the other board. Within one Round a member's packet reaches the hub and is applied
// by the other members in their second toss. What a board sends in that second toss waits in the
// hub's folder until the next Round, so some effects are checked one Round later than their cause.
TEST_F(LeagueTest, AWholeGameBetweenTwoBoardsEndsInBothBulletinsAndTheLeagueTopTen) {
  Call("A", "Ann", "Lee", StartGame);
  Round();
  // Offered to every board, as the player's name and board; the third board too.
  ASSERT_EQ(GamesOf(Board("B").Dir()).size(), 1u);
  EXPECT_EQ(GamesOf(Board("B").Dir())[0].PlayerOne, "ANN LEE@A");
  ASSERT_EQ(GamesOf(Board("C").Dir()).size(), 1u);

  // Bob of B accepts and plays at once (one miss: 9 points).
  Call("B", "Bob", "Smith", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE@A", 1); });
  Round();
  ASSERT_EQ(GamesOf(Board("A").Dir()).size(), 1u);
  EXPECT_EQ(GamesOf(Board("A").Dir())[0].PlayerTwo, "BOB SMITH@B");
  EXPECT_EQ(GamesOf(Board("A").Dir())[0].PlayerTwoScore, 9);

  Call("A", "Ann", "Lee",
       [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH@B"); });
  Round();
  // C's copy went when the home board's word that the game was taken came round.
  EXPECT_TRUE(GamesOf(Board("C").Dir()).empty());
  Call("B", "Bob", "Smith",
       [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:ANN LEE@A 2:BOB SMITH", 1); });
  Round();
  // Ann's second guess is the last word of the game.
  Call("A", "Ann", "Lee",
       [](DoorProcess& d) { WinningTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH@B", "ANN LEE"); });
  Round();
  Round();  // the standings reach the hub, and its top ten every board

  // C is left out, since its callers took no part in the game. Each board writes its own caller's
  // name plain and the other's with the board after it.
  for (const char* b : {"A", "B"}) {
    EXPECT_TRUE(GamesOf(Board(b).Dir()).empty()) << b;
    const std::string winners = Visible(ReadFile(Board(b).Dir() / "winners.bul"));
    // b is a const char*, so one side is made a std::string to compare the letters and not the
    // pointers.
    const std::string ann = b == std::string("A") ? "ANN LEE" : "ANN LEE@A";
    const std::string bob = b == std::string("B") ? "BOB SMITH" : "BOB SMITH@B";
    EXPECT_NE(winners.find(ann), std::string::npos) << b << winners;
    // find gives npos, the largest value, for a missing name. Were Bob not listed, the order check
    // below would still pass, so his presence is checked by itself.
    EXPECT_NE(winners.find(bob), std::string::npos) << b << winners;
    EXPECT_LT(winners.find(ann), winners.find(bob)) << "the winner comes first on " << b;
  }
  // UserNamed returns a pointer into the vector it is given, so both vectors are kept in locals
  // while the pointers are used.
  const auto a_users = UsersOf(Board("A").Dir());
  const auto b_users = UsersOf(Board("B").Dir());
  ASSERT_TRUE(UserNamed(a_users, "ANN LEE") && UserNamed(b_users, "BOB SMITH"));
  EXPECT_EQ(UserNamed(a_users, "ANN LEE")->Wins, 1);
  // The finished game no longer counts among the caller's games, for the winner here and the loser
  // below.
  EXPECT_EQ(UserNamed(a_users, "ANN LEE")->GameCount, 0);
  EXPECT_EQ(UserNamed(b_users, "BOB SMITH")->Wins, 0);
  EXPECT_EQ(UserNamed(b_users, "BOB SMITH")->GameCount, 0);
  // Two turns with one miss each: 9 + 9.
  EXPECT_EQ(UserNamed(b_users, "BOB SMITH")->TotalPoints, 18);

  for (const char* b : {"A", "B", "C"}) {
    // Unlike winners.bul, the league's list names a player with his board even on his own board,
    // so one pair of names serves all three.
    const std::string top = Visible(ReadFile(Board(b).Dir() / "LEAGTOP.BUL"));
    const auto ann = top.find("ANN LEE@A");
    const auto bob = top.find("BOB SMITH@B");
    ASSERT_NE(ann, std::string::npos) << b << top;
    ASSERT_NE(bob, std::string::npos) << b << top;
    EXPECT_LT(ann, bob) << b;
  }
  // E shows it as one more choice.
  Call("C", "Cal", "Wu", [](DoorProcess& d) {
    d.Type("E");
    // A failed ASSERT in here leaves only the lambda; the call and the test go on.
    ASSERT_TRUE(d.WaitForText("[L]eague top ten"));
    d.Type("L");
    ASSERT_TRUE(d.WaitForText("Top Ten Players in the league")) << d.Screen();
    EXPECT_TRUE(d.WaitForText("ANN LEE@A"));
    d.Type("C");
    d.Type("Q");
    ASSERT_TRUE(d.WaitForText(kMenuBack));
  });
}

// Both claims lie in the hub's folder before it tosses, and A settles which one stands. A's answer
// leaves in its second toss of the first Round, so the loser's board learns of it in the second.
TEST_F(LeagueTest, OfTwoClaimsTheHomeBoardTakesTheFirstAndTheOtherCallerIsToldOnce) {
  Call("A", "Ann", "Lee", StartGame);
  Round();
  // Both accept before any toss; each plays his first turn at once.
  Call("B", "Bob", "Smith", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE@A"); });
  Call("C", "Cal", "Wu", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE@A"); });
  Round();
  Round();

  const auto home = GamesOf(Board("A").Dir());
  ASSERT_EQ(home.size(), 1u);
  // Either claim may come first: the test reads the winner from A's record and derives every later
  // expectation from it.
  const bool bob_won = home[0].PlayerTwo == "BOB SMITH@B";
  // Without this check an empty or strange PlayerTwo would pass for Cal's win and the checks below
  // would look at the wrong board.
  ASSERT_TRUE(bob_won || home[0].PlayerTwo == "CAL WU@C") << home[0].PlayerTwo;
  const std::string winner_board = bob_won ? "B" : "C";
  const std::string loser_board = bob_won ? "C" : "B";
  const std::string loser_first = bob_won ? "Cal" : "Bob";
  const std::string loser_last = bob_won ? "Wu" : "Smith";
  const std::string loser_name = bob_won ? "CAL WU" : "BOB SMITH";
  EXPECT_EQ(GamesOf(Board(winner_board).Dir()).size(), 1u);
  EXPECT_TRUE(GamesOf(Board(loser_board).Dir()).empty());
  const auto users = UsersOf(Board(loser_board).Dir());
  ASSERT_TRUE(UserNamed(users, loser_name));
  // One word without a miss is worth 10, and losing the claim does not take it back.
  EXPECT_EQ(UserNamed(users, loser_name)->TotalPoints, 10) << "his points stay";
  EXPECT_EQ(UserNamed(users, loser_name)->GameCount, 0);

  // If Bob won, Cal reads on C: "BOB SMITH@B got ANN LEE@A's game first".
  const std::string told =
      std::string(bob_won ? "BOB SMITH@B" : "CAL WU@C") + " got ANN LEE@A's game first";
  Call(loser_board, loser_first, loser_last,
       [&](DoorProcess& d) { EXPECT_TRUE(d.WaitForText(told)) << d.Screen(); });
  Call(loser_board, loser_first, loser_last, [&](DoorProcess& d) {
    // There is no text to wait for when a message must be absent, so the screen gets time to
    // settle before it is searched.
    d.Settle(500ms);
    EXPECT_EQ(d.Screen().find("game first"), std::string::npos) << "told once only";
  });
}

TEST_F(LeagueTest, AGameTakenOnItsHomeBoardLeavesTheOtherBoards) {
  Call("A", "Ann", "Lee", StartGame);
  Round();
  ASSERT_EQ(GamesOf(Board("B").Dir()).size(), 1u);
  // On the home board the offer shows Ann without a board, and Dot is stored the same way in the
  // record checked at the end.
  Call("A", "Dot", "Kay", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE"); });
  Round();
  Round();
  EXPECT_TRUE(GamesOf(Board("B").Dir()).empty());
  EXPECT_TRUE(GamesOf(Board("C").Dir()).empty());
  ASSERT_EQ(GamesOf(Board("A").Dir()).size(), 1u);
  EXPECT_EQ(GamesOf(Board("A").Dir())[0].PlayerTwo, "DOT KAY");
}

// Here the hub is the home board, so Bob's claim is applied in the hub's own toss, in the middle
// of the Round, and needs no further passing on.
TEST_F(LeagueTest, TheHubsOwnCallersPlayTheMembersToo) {
  Call("HUB", "Hal", "Jones", StartGame);
  Round();
  Call("B", "Bob", "Smith", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] HAL JONES@HUB"); });
  Round();
  ASSERT_EQ(GamesOf(hub_.Dir()).size(), 1u);
  EXPECT_EQ(GamesOf(hub_.Dir())[0].PlayerTwo, "BOB SMITH@B");
  EXPECT_EQ(GamesOf(hub_.Dir())[0].WordForOne.Word, "ZEBRA") << "Bob's turn came with his claim";
  Round();
  EXPECT_TRUE(GamesOf(Board("C").Dir()).empty());
  Call("HUB", "Hal", "Jones",
       [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:HAL JONES 2:BOB SMITH@B"); });
  Round();
  ASSERT_EQ(GamesOf(Board("B").Dir()).size(), 1u);
  EXPECT_EQ(GamesOf(Board("B").Dir())[0].PlayerOneWords, 2);
}

// The home board judges a league game's inactivity; the other board's purge leaves it alone.
TEST_F(LeagueTest, AnInactiveGameIsPurgedByItsHomeBoardWhichTellsTheOther) {
  config_.Line(4) = "200";  // callers are kept: only the game grows old
  // The fixture's constructor has already written each config, so a change to config_ reaches a
  // board only when it is written again. The hub keeps the old line.
  for (const char* b : kBoards) Board(b).WriteConfig(config_);
  Call("A", "Ann", "Lee", StartGame);
  Round();
  Call("B", "Bob", "Smith", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE@A"); });
  Round();
  ASSERT_EQ(GamesOf(Board("A").Dir()).size(), 1u);

  // Calls and tosses both start from clock_, so setting it moves every board at once.
  clock_ = "2027-01-12 10:00:00";  // three weeks on: past the 14 days of line 3
  // The caller does nothing and is not in the game: the call itself is what gives the board its
  // chance to purge.
  Call("B", "Cal", "Wu", [](DoorProcess&) {});
  EXPECT_EQ(GamesOf(Board("B").Dir()).size(), 1u) << "not B's to judge";
  // The same call on A removes the game before any toss; the Round then takes the news to B.
  Call("A", "Cal", "Wu", [](DoorProcess&) {});
  EXPECT_TRUE(GamesOf(Board("A").Dir()).empty());
  Round();
  EXPECT_TRUE(GamesOf(Board("B").Dir()).empty());
  const auto users = UsersOf(Board("B").Dir());
  ASSERT_TRUE(UserNamed(users, "BOB SMITH"));
  EXPECT_EQ(UserNamed(users, "BOB SMITH")->GameCount, 0);
  // The purge ends the game but leaves Bob the 10 points of his one turn.
  EXPECT_EQ(UserNamed(users, "BOB SMITH")->TotalPoints, 10);
}

}  // namespace
}  // namespace vorlan::e2e

namespace vorlan::e2e {
namespace {

// One league.cfg the door must refuse: its text, the permissions it is given, and the words
// expected on the screen. The strings are not owned and must outlive the tests.
struct RefusedFile {
  const char* name;
  const char* text;
  fs::perms perms;
  const char* shown;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const RefusedFile& c, std::ostream* os) {
  *os << c.name;
}

// A single door without a hub is enough here, so this builds on DoorTest and not on LeagueTest.
class RefusedLeagueFile : public DoorTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedLeagueFile, IsNamedOnTheLocalScreenAndTheDoorPlaysWithoutTheLeague) {
  InstallGallows(inst);
  inst.WriteFile("league.cfg", GetParam().text);
  // Set after the file is written, because the mode must be that of the case and not the one the
  // file was created with.
  fs::permissions(inst.Dir() / "league.cfg", GetParam().perms);
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText(GetParam().shown)) << d.Screen();
  ASSERT_TRUE(d.WaitForText(kMenuBack, 10s));
  d.Type("E");
  ASSERT_TRUE(d.WaitForText("Show [T]opten list, [S]coreboard"));
  // The first Q leaves the examine menu, the second the door.
  d.Type("QQ");
  EXPECT_EQ(d.WaitForExit(), 0);
}

// It has static storage and never changes, so the pointer from c_str() in the case below stays
// valid; that of a temporary would dangle.
const std::string kGoodLeague =
    "name = A\nboard = A\nhub = HUB\nkey = " + TestKey('A') + "\ninbound = in\noutbound = out\n";

// Each case has one thing wrong: BadLine is private to its owner but has an unknown key on its
// second line, ReadableByOthers has good text but a mode open to others. The last argument names
// the tests after the cases, so a name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    League, RefusedLeagueFile,
    ::testing::Values(RefusedFile{"BadLine", "name = A\ncolour = red\n",
                                  fs::perms::owner_read | fs::perms::owner_write,
                                  "League off: league.cfg line 2: unknown key \"colour\""},
                      RefusedFile{
                          "ReadableByOthers", kGoodLeague.c_str(),
                          fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
                          "League off: league.cfg may be read by other users"}),
    [](const ::testing::TestParamInfo<RefusedFile>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorlan::e2e
