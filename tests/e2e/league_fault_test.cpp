// A league's packets duplicated, reordered, lost and delivered days late,
// cut short, tampered with, signed with another key or sent by a board the
// hub does not know, and tosses killed at random moments: every board ends
// with the same game, nothing applied twice or lost, and every bad packet set
// aside with a line in league.log.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "league/message.h"
#include "league/packet.h"
#include "league_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {
namespace {

using vorlan::testing::Visible;

std::vector<fs::path> PacketsIn(const fs::path& dir) {
  std::vector<fs::path> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ".VLP") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

league::LeagueKey KeyOf(char seed) {
  const std::string hex = TestKey(seed);
  league::LeagueKey key{};
  for (std::size_t i = 0; i < key.size(); ++i)
    key[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return key;
}

// A well-formed packet of one Standing message, from `from` to the hub.
std::string StandingPacket(const std::string& from, const league::LeagueKey& key) {
  league::Packet p;
  p.FromBoard = from;
  p.ToBoard = "HUB";
  p.FromName = "Forger";
  league::Message m;
  m.Kind = league::MessageKind::Standing;
  m.LinkSeq = 1;
  m.Origin = from;
  m.OriginSeq = 1;
  m.To = "HUB";
  m.Body = league::EncodeRows({{"MALLORY", "", 30000, 99}}, false);
  p.Messages = {m};
  return league::EncodePacket(p, key);
}

class LeagueFaults : public LeagueTest {
 protected:
  // A toss killed after a random moment; the next toss must mend whatever it left.
  void KilledToss(const std::string& id, std::mt19937& random) {
    Installation& inst = id == "HUB" ? hub_ : Board(id);
    DoorProcess toss(inst, TossOptions(id));
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 80));
    ::kill(toss.Pid(), SIGKILL);
    toss.WaitForExit(10s);
  }

  static std::size_t Temporaries(const fs::path& dir) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
    }
    return n;
  }

  void KilledRound(std::mt19937& random) {
    for (const std::string id : {"A", "B", "C", "HUB", "A", "B", "C"}) {
      KilledToss(id, random);
      ASSERT_EQ(Toss(id), 0) << last_toss_screen_;
    }
  }
};

TEST_F(LeagueFaults, BoardsAgreeAndNothingIsAppliedTwiceOrLost) {
  // VORLAN_LEAGUE_SEED repeats a run.
  const char* given = std::getenv("VORLAN_LEAGUE_SEED");
  const unsigned seed = given ? static_cast<unsigned>(std::stoul(given))
                              : static_cast<unsigned>(std::random_device{}());
  std::mt19937 random(seed);
  SCOPED_TRACE("random seed " + std::to_string(seed));
  const fs::path hub_in = Net() / "HUB";

  Call("A", "Ann", "Lee", StartGame);
  ASSERT_EQ(Toss("A"), 0);
  const auto sent = PacketsIn(hub_in);
  ASSERT_EQ(sent.size(), 1u);
  const std::string good = ReadFile(sent[0]);

  // Beside the real packet: a copy of it, and five that must be set aside.
  fs::copy_file(sent[0], hub_in / "FFFFFFF0.VLP");
  Write(hub_in / "CUT.VLP", good.substr(0, good.size() / 2));
  std::string tampered = good;
  tampered[tampered.size() / 2] ^= 0x01;
  Write(hub_in / "TAMPERED.VLP", tampered);
  Write(hub_in / "WRONGKEY.VLP", StandingPacket("A", KeyOf('Z')));
  Write(hub_in / "UNKNOWN.VLP", StandingPacket("ZZ", KeyOf('A')));
  Write(hub_in / "NOISE.VLP", "not a packet at all");
  Write(hub_in / "README.TXT", "left alone");
  ASSERT_EQ(Toss("HUB"), 0) << last_toss_screen_;
  EXPECT_EQ(PacketsIn(hub_in / "bad").size(), 5u);
  EXPECT_TRUE(fs::exists(hub_in / "README.TXT"));
  const std::string log = ReadFile(hub_.Dir() / "league.log");
  EXPECT_EQ(Count(log, "bad packet"), 5u) << log;
  EXPECT_NE(log.find("from unknown board ZZ"), std::string::npos) << log;
  EXPECT_EQ(log.find(TestKey('A')), std::string::npos) << "no key in the log";

  // Every packet for B arrives twice.
  for (const auto& p : PacketsIn(Net() / "B"))
    fs::copy_file(p, Net() / "B" / ("D" + p.filename().string()));
  ASSERT_EQ(Toss("B"), 0);
  ASSERT_EQ(Toss("C"), 0);
  ASSERT_EQ(GamesOf(Board("B").Dir()).size(), 1u);
  ASSERT_EQ(GamesOf(Board("C").Dir()).size(), 1u);

  // Bob's claim is lost on the way; three days later B sends it again.
  Call("B", "Bob", "Smith", [](DoorProcess& d) { TakeTurn(d, 'C', "[1] ANN LEE@A", 1); });
  ASSERT_EQ(Toss("B"), 0);
  const fs::path aside = hub_.Dir() / "delayed";
  fs::create_directories(aside);
  for (const auto& p : PacketsIn(hub_in)) fs::rename(p, aside / p.filename());
  ASSERT_EQ(Toss("HUB"), 0);
  ASSERT_EQ(Toss("A"), 0);
  EXPECT_TRUE(GamesOf(Board("A").Dir())[0].PlayerTwo.empty()) << "nothing arrived yet";
  clock_ = "2026-12-25 10:00:00";
  Round();
  ASSERT_EQ(GamesOf(Board("A").Dir()).size(), 1u);
  EXPECT_EQ(GamesOf(Board("A").Dir())[0].PlayerTwo, "BOB SMITH@B");
  EXPECT_EQ(GamesOf(Board("A").Dir())[0].PlayerTwoScore, 9);
  // The first sending turns up at last: it changes nothing.
  for (const auto& p : PacketsIn(aside)) fs::rename(p, hub_in / p.filename());
  Round();
  EXPECT_EQ(GamesOf(Board("A").Dir())[0].PlayerTwoScore, 9);
  EXPECT_EQ(GamesOf(Board("A").Dir())[0].PlayerTwoWords, 1);

  // Ann's turn and then a new game of hers: two packets on one link, the first held back.
  ASSERT_EQ(Toss("HUB"), 0);  // the acknowledgements of the round
  ASSERT_TRUE(PacketsIn(hub_in).empty());
  Call("A", "Ann", "Lee",
       [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH@B"); });
  ASSERT_EQ(Toss("A"), 0);
  Call("A", "Ann", "Lee", StartGame);
  ASSERT_EQ(Toss("A"), 0);
  auto two = PacketsIn(hub_in);
  ASSERT_EQ(two.size(), 2u);
  fs::rename(two[0], aside / two[0].filename());
  ASSERT_EQ(Toss("HUB"), 0);
  ASSERT_EQ(Toss("B"), 0);
  EXPECT_EQ(GamesOf(Board("B").Dir()).size(), 1u) << "the new game waits for the turn before it";
  fs::rename(aside / two[0].filename(), two[0]);
  Round();
  ASSERT_EQ(GamesOf(Board("B").Dir()).size(), 2u);
  EXPECT_EQ(GamesOf(Board("B").Dir())[0].PlayerOneWords, 2) << "Ann's turn came first";

  // The rest of the game with every toss killed once at a random moment.
  Call("B", "Bob", "Smith",
       [](DoorProcess& d) { TakeTurn(d, 'L', "Game #1 1:ANN LEE@A 2:BOB SMITH", 1); });
  KilledRound(random);
  Call("A", "Ann", "Lee",
       [](DoorProcess& d) { WinningTurn(d, 'L', "Game #1 1:ANN LEE 2:BOB SMITH@B", "ANN LEE"); });
  KilledRound(random);
  KilledRound(random);
  Round();

  // A and B agree: game 1 ended once on both, game 2 open everywhere.
  for (const char* b : {"A", "B", "C"}) {
    const auto games = GamesOf(Board(b).Dir());
    ASSERT_EQ(games.size(), 1u) << b;
    EXPECT_TRUE(games[0].PlayerTwo.empty()) << b;
    EXPECT_EQ(games[0].PlayerOne, b == std::string("A") ? "ANN LEE" : "ANN LEE@A");
  }
  for (const char* b : {"A", "B"}) {
    const std::string winners = Visible(ReadFile(Board(b).Dir() / "winners.bul"));
    EXPECT_EQ(Count(winners, "ANN LEE"), 1u) << b << winners;
  }
  EXPECT_EQ(UserNamed(UsersOf(Board("A").Dir()), "ANN LEE")->Wins, 1);
  EXPECT_EQ(UserNamed(UsersOf(Board("B").Dir()), "BOB SMITH")->TotalPoints, 18);
  // A killed toss's temporary files are gone with the next toss.
  for (const char* b : {"A", "B", "C"}) EXPECT_EQ(Temporaries(Board(b).Dir()), 0u) << b;
  // Nothing is left waiting for an acknowledgement.
  DoorProcess status(Board("A"), LeagueRun("status", "A", clock_));
  status.WaitForExit(10s);
  EXPECT_TRUE(status.Shows("League board A (Board A)")) << status.Screen();
  EXPECT_TRUE(status.Shows("HUB       The Hub               2026-12-25 10:00:00   0        -"))
      << status.Screen();
}

}  // namespace
}  // namespace vorlan::e2e
