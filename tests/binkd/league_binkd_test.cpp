// A league of a hub and three boards on four real binkd mailers: the boards
// set up with `vorlan league init`, every packet carried by binkd between
// the tosses (toss, the member's call to the hub, toss), one board's mailer
// stopped for a while.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "binkd/binkd_node.h"
#include "data/game_record.h"
#include "data/user_record.h"
#include "door_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {
namespace {

namespace fs = std::filesystem;
using binkd_test::BinkdNode;
using binkd_test::BinkdProgram;
using vorlan::testing::Visible;

constexpr const char* kMenuBack = kMenuPrompt;
constexpr const char* kBoards[] = {"A", "B", "C"};
const std::map<std::string, std::string> kAddresses = {
    {"HUB", "21:1/1"}, {"A", "21:1/2"}, {"B", "21:1/3"}, {"C", "21:1/4"}};

std::vector<data::GameRecord> GamesOf(const fs::path& dir) {
  return vorlan::testing::GamesIn(ReadFile(dir / "vorlstat.dat"));
}

std::optional<data::UserRecord> UserOf(const fs::path& dir, const std::string& name) {
  for (const data::UserRecord& u : vorlan::testing::UsersIn(ReadFile(dir / "vorluser.dat"))) {
    if (u.UserName == name) return u;
  }
  return std::nullopt;
}

std::vector<std::string> FilesUnder(const fs::path& dir) {
  std::vector<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir).string());
  }
  return names;
}

class LeagueOverBinkdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BinkdProgram().empty()) GTEST_SKIP() << "binkd is not installed (apt-get install binkd)";
    for (const auto& [id, address] : kAddresses) {
      Installation& inst = *(installs_[id] = std::make_unique<Installation>());
      nodes_[id] = std::make_unique<BinkdNode>((inst.Dir() / "mailer").string(), address);
      fs::create_directories(Spool(id));
      if (id != "HUB") {
        InstallGallows(inst);
        Config config;
        config.Line(2) = "2";  // two words each
        inst.WriteConfig(config);
      }
    }
    // The hub's sysop starts the league; each member joins with its joining file.
    std::vector<std::string> hub_init = {"--hub",
                                         "--board",
                                         "HUB",
                                         "--name",
                                         "The Hub",
                                         "--ftn-address",
                                         kAddresses.at("HUB"),
                                         "--host",
                                         "127.0.0.1:" + std::to_string(Node("HUB").port())};
    for (const char* b : kBoards) {
      hub_init.insert(hub_init.end(), {"--member", std::string(b) + "=" + kAddresses.at(b)});
    }
    Init("HUB", hub_init);
    for (const char* b : kBoards) {
      fs::copy_file(Dir("HUB") / (std::string(b) + ".join"), Dir(b) / (std::string(b) + ".join"));
      Init(b, {"--join", std::string(b) + ".join", "--name", std::string("Board ") + b});
    }
    for (auto& [id, node] : nodes_) {
      node->UseLeagueLines(ReadFile(Dir(id) / "league-binkd.inc"));
      node->WriteConfig();
      node->Start();
    }
  }

  fs::path Dir(const std::string& id) { return installs_.at(id)->Dir(); }
  BinkdNode& Node(const std::string& id) { return *nodes_.at(id); }
  fs::path Spool(const std::string& id) { return Dir(id) / "spool"; }

  void Init(const std::string& id, std::vector<std::string> args) {
    args.insert(args.begin(), {"league", "init"});
    args.insert(args.end(), {"--inbound", Node(id).inbox(), "--outbound", Spool(id).string(),
                             "--ftn-outbound", Node(id).outbound()});
    DoorOptions options;
    options.args = args;
    DoorProcess init(*installs_.at(id), options);
    ASSERT_EQ(init.WaitForExit(10s), 0) << init.Screen();
  }

  // What `vorlan league status` shows on board `id`.
  std::string Status(const std::string& id) {
    DoorProcess status(*installs_.at(id), LeagueRun("status", id, clock_));
    EXPECT_EQ(status.WaitForExit(10s), 0);
    return status.Screen();
  }

  int Toss(const std::string& id) {
    DoorProcess toss(*installs_.at(id), LeagueRun("toss", id, clock_));
    const auto code = toss.WaitForExit(30s);
    last_screen_ = toss.Screen();
    return code ? *code : -1;
  }

  // A member's scheduled run: toss, call the hub, toss. With its mailer
  // stopped the call does not happen; the tosses still run.
  void MemberRun(const std::string& id) {
    ASSERT_EQ(Toss(id), 0) << last_screen_;
    if (Node(id).running()) {
      ASSERT_EQ(Node(id).Poll(Node("HUB")), 0) << Node(id).Log();
    }
    ASSERT_EQ(Toss(id), 0) << last_screen_;
  }

  // Every member's run, the hub's toss, every member's run again.
  void Round() {
    for (const char* b : kBoards) MemberRun(b);
    ASSERT_EQ(Toss("HUB"), 0) << last_screen_;
    for (const char* b : kBoards) MemberRun(b);
  }

  void Call(const std::string& id, const std::string& first, const std::string& last,
            const std::function<void(DoorProcess&)>& play) {
    DoorOptions options = StillClock();
    options.fake_start = clock_;
    PlayCall(*installs_.at(id), Caller(first, last), options, play);
  }

  // Nothing left behind anywhere: every packet sent was received and
  // applied, none set aside, every flow file done.
  void ExpectAllDelivered() {
    for (const auto& [id, node] : nodes_) {
      EXPECT_EQ(FilesUnder(node->inbox()), std::vector<std::string>{}) << id;
      EXPECT_EQ(FilesUnder(node->outbound()), std::vector<std::string>{}) << id;
      EXPECT_EQ(FilesUnder(node->insecure()), std::vector<std::string>{}) << id;
      EXPECT_EQ(FilesUnder(Spool(id)), std::vector<std::string>{}) << id;
    }
  }

  std::map<std::string, std::unique_ptr<Installation>> installs_;
  std::map<std::string, std::unique_ptr<BinkdNode>> nodes_;  // after installs_: stop first
  std::string clock_ = "2026-12-22 10:00:00";
  std::string last_screen_;
};

TEST_F(LeagueOverBinkdTest, AWholeGameTravelsOnTheMailersAndWaitsOutAStoppedOne) {
  Call("A", "Ann", "Lee", StartGame);
  Round();
  ASSERT_EQ(GamesOf(Dir("B")).size(), 1u);
  EXPECT_EQ(GamesOf(Dir("B"))[0].PlayerOne, "ANN LEE@A");

  Call("B", "Bob", "Smith", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE@A", 1); });
  Round();
  ASSERT_EQ(GamesOf(Dir("A")).size(), 1u);
  EXPECT_EQ(GamesOf(Dir("A"))[0].PlayerTwo, "BOB SMITH@B");

  Call("A", "Ann", "Lee",
       [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH@B"); });
  Round();

  // B's mailer goes down, and a crash leaves its busy flag for the hub. Bob
  // plays on; his turn waits in B's spool, and A's board hears nothing of it
  // however often it tosses.
  Node("B").Stop();
  const fs::path stale_flag = fs::path(Node("B").outbound()) / "00010001.bsy";
  { std::ofstream(stale_flag) << "99999\n"; }
  Call("B", "Bob", "Smith",
       [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:ANN LEE@A 2:BOB SMITH", 1); });
  Round();
  Round();
  EXPECT_FALSE(FilesUnder(Spool("B") / "HUB").empty());
  const std::string status = Status("B");  // the turn shows as waiting for the mailer
  EXPECT_NE(status.find("HUB at 21:1/1: "), std::string::npos) << status;
  EXPECT_EQ(status.find("HUB at 21:1/1: 0 packet(s)"), std::string::npos) << status;
  EXPECT_NE(status.find("busy flag"), std::string::npos) << status;
  const auto waiting = GamesOf(Dir("A"));
  ASSERT_EQ(waiting.size(), 1u);
  const int ann_words_before = waiting[0].PlayerOneWords;
  const int bob_words_before = waiting[0].PlayerTwoWords;
  EXPECT_EQ(waiting[0].PlayerTwoScore, 9);

  // Back up, the stale flag gone (binkd's kill-old-bsy): the turn arrives, once.
  fs::remove(stale_flag);
  Node("B").Start();
  Round();
  Round();
  const auto arrived = GamesOf(Dir("A"));
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_EQ(arrived[0].PlayerOneWords, ann_words_before);
  EXPECT_EQ(arrived[0].PlayerTwoWords, bob_words_before + 1);
  EXPECT_EQ(arrived[0].PlayerTwoScore, 18);

  Call("A", "Ann", "Lee",
       [](DoorProcess& d) { WinningTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH@B", "ANN LEE"); });
  Round();
  Round();

  for (const char* b : {"A", "B"}) {
    EXPECT_TRUE(GamesOf(Dir(b)).empty()) << b;
    const std::string winners = Visible(ReadFile(Dir(b) / "winners.bul"));
    EXPECT_NE(winners.find("ANN LEE"), std::string::npos) << b << winners;
    EXPECT_NE(winners.find("BOB SMITH"), std::string::npos) << b << winners;
  }
  EXPECT_TRUE(GamesOf(Dir("C")).empty());
  ASSERT_TRUE(UserOf(Dir("A"), "ANN LEE") && UserOf(Dir("B"), "BOB SMITH"));
  EXPECT_EQ(UserOf(Dir("A"), "ANN LEE")->Wins, 1);
  EXPECT_EQ(UserOf(Dir("B"), "BOB SMITH")->TotalPoints, 18) << "each turn counted once";
  ExpectAllDelivered();
}

TEST_F(LeagueOverBinkdTest, OfTwoClaimsCarriedByTheMailersOneWinsAndTheOtherCallerIsTold) {
  Call("A", "Ann", "Lee", StartGame);
  Round();
  Call("B", "Bob", "Smith", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE@A"); });
  Call("C", "Cal", "Wu", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE@A"); });
  Round();
  Round();

  const auto home = GamesOf(Dir("A"));
  ASSERT_EQ(home.size(), 1u);
  const bool bob_won = home[0].PlayerTwo == "BOB SMITH@B";
  ASSERT_TRUE(bob_won || home[0].PlayerTwo == "CAL WU@C") << home[0].PlayerTwo;
  const std::string loser = bob_won ? "C" : "B";
  EXPECT_EQ(GamesOf(Dir(bob_won ? "B" : "C")).size(), 1u);
  EXPECT_TRUE(GamesOf(Dir(loser)).empty());
  const std::string loser_name = bob_won ? "CAL WU" : "BOB SMITH";
  ASSERT_TRUE(UserOf(Dir(loser), loser_name));
  EXPECT_EQ(UserOf(Dir(loser), loser_name)->TotalPoints, 10) << "his points stay";
  const std::string told =
      std::string(bob_won ? "BOB SMITH@B" : "CAL WU@C") + " got ANN LEE@A's game first";
  Call(loser, bob_won ? "Cal" : "Bob", bob_won ? "Wu" : "Smith",
       [&](DoorProcess& d) { EXPECT_TRUE(d.WaitForText(told)) << d.Screen(); });
  Round();  // the last acknowledgements
  ExpectAllDelivered();
}

}  // namespace
}  // namespace vorlan::e2e
