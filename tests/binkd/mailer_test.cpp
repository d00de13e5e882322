// League packets carried by real binkd mailers between two nodes on this
// machine: what the transport lists leaves with the mailer and arrives in
// the other board's inbox, and a session with a wrong password carries
// nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "binkd/binkd_node.h"
#include "league/bso_transport.h"
#include "support/fakes.h"

namespace vorlan::binkd_test {
namespace {

namespace fs = std::filesystem;
using league::BsoSettings;
using league::BsoTransport;
using league::FlowFlavour;
using league::ParseFtnAddress;

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

BsoSettings SettingsFor(const BinkdNode& node, const BinkdNode& other, const char* board,
                        FlowFlavour flavour) {
  BsoSettings s;
  s.outbound = node.outbound();
  s.inbound = node.inbox();
  s.spool = node.dir() + "/spool";
  s.address = *ParseFtnAddress(node.address()).address;
  s.flavour = flavour;
  s.boards[board] = *ParseFtnAddress(other.address()).address;
  return s;
}

class MailerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BinkdProgram().empty()) GTEST_SKIP() << "binkd is not installed (apt-get install binkd)";
  }
  // The hub answers the board's calls, both knowing the session password; the hub's binkd runs.
  static void LinkAndStart(BinkdNode& hub, BinkdNode& board) {
    hub.Link(board, "Sesame1", false);
    board.Link(hub, "Sesame1", true);
    hub.WriteConfig();
    board.WriteConfig();
    hub.Start();
  }

  vorlan::testing::TempDir dir_;
};

TEST_F(MailerTest, PacketsCrossBothWaysInOneCallAndLeaveNothingBehind) {
  BinkdNode hub(dir_.path() + "/hub", "21:1/1");
  BinkdNode board(dir_.path() + "/board", "21:1/2");
  LinkAndStart(hub, board);

  BsoTransport at_hub(SettingsFor(hub, board, "BOARD", FlowFlavour::kHold));
  BsoTransport at_board(SettingsFor(board, hub, "HUB", FlowFlavour::kNormal));
  at_hub.Send({"BOARD", "H0000001.VLP", "from the hub"});
  at_board.Send({"HUB", "B0000001.VLP", "from the board"});
  at_board.Send({"HUB", "B0000002.VLP", std::string(70000, 'x')});

  ASSERT_EQ(board.Poll(hub), 0) << board.Log();
  ASSERT_EQ(at_hub.Inbound(), (std::vector<std::string>{hub.inbox() + "/B0000001.VLP",
                                                        hub.inbox() + "/B0000002.VLP"}));
  EXPECT_EQ(dir_.Read("hub/inbox/B0000002.VLP"), std::string(70000, 'x'));
  ASSERT_EQ(at_board.Inbound(), std::vector<std::string>{board.inbox() + "/H0000001.VLP"});
  EXPECT_EQ(dir_.Read("board/inbox/H0000001.VLP"), "from the hub");

  // Sent files are gone from both spools and no flow file is left.
  EXPECT_TRUE(Names(hub.dir() + "/spool/BOARD").empty());
  EXPECT_TRUE(Names(board.dir() + "/spool/HUB").empty());
  EXPECT_TRUE(Names(hub.outbound()).empty());
  EXPECT_TRUE(Names(board.outbound()).empty());
}

// Flow files of other zones (outb.ZZZ) and of points (NNNNnnnn.pnt) where binkd looks for them.
TEST_F(MailerTest, OtherZonesAndPointsAreWhereBinkdLooksForThem) {
  const char* const addresses[] = {"22:5/6", "21:1/1.7", "4095:32767/32767"};
  for (std::size_t i = 0; i < std::size(addresses); ++i) {
    const char* address = addresses[i];
    SCOPED_TRACE(address);
    BinkdNode hub(dir_.path() + "/hub" + std::to_string(i), "21:1/1");
    BinkdNode board(dir_.path() + "/board" + std::to_string(i), address);
    LinkAndStart(hub, board);
    BsoTransport at_hub(SettingsFor(hub, board, "BOARD", FlowFlavour::kHold));
    BsoTransport at_board(SettingsFor(board, hub, "HUB", FlowFlavour::kCrash));
    at_hub.Send({"BOARD", "H0000001.VLP", "down"});
    at_board.Send({"HUB", "B0000001.VLP", "up"});
    ASSERT_EQ(board.Poll(hub), 0);
    EXPECT_EQ(at_hub.Inbound(), std::vector<std::string>{hub.inbox() + "/B0000001.VLP"})
        << board.Log();
    EXPECT_EQ(at_board.Inbound(), std::vector<std::string>{board.inbox() + "/H0000001.VLP"})
        << hub.Log();
  }
}

TEST_F(MailerTest, AWrongSessionPasswordIsRefusedAndItsFilesNeverArrive) {
  BinkdNode hub(dir_.path() + "/hub", "21:1/1");
  BinkdNode board(dir_.path() + "/board", "21:1/2");
  BinkdNode stranger(dir_.path() + "/stranger", "21:1/3");  // no link at the hub at all
  hub.Link(board, "Sesame1", false);
  board.Link(hub, "Guessed", true);
  stranger.Link(hub, "-", true);
  hub.WriteConfig();
  board.WriteConfig();
  stranger.WriteConfig();
  hub.Start();

  BsoTransport at_hub(SettingsFor(hub, board, "BOARD", FlowFlavour::kHold));
  BsoTransport at_board(SettingsFor(board, hub, "HUB", FlowFlavour::kNormal));
  BsoTransport at_stranger(SettingsFor(stranger, hub, "HUB", FlowFlavour::kNormal));
  at_hub.Send({"BOARD", "H0000001.VLP", "for the board only"});
  at_board.Send({"HUB", "B0000001.VLP", "turn"});
  at_stranger.Send({"HUB", "S0000001.VLP", "forged turn"});

  board.Poll(hub);
  stranger.Poll(hub);
  EXPECT_NE(hub.Log().find("incorrect password"), std::string::npos) << hub.Log();
  EXPECT_TRUE(at_hub.Inbound().empty());
  EXPECT_TRUE(Names(hub.dir() + "/inbound").empty());
  // The stranger's file lands only where unchecked sessions go, which the league never reads,
  // and the hub gives it nothing.
  EXPECT_EQ(Names(hub.insecure()), std::vector<std::string>{"S0000001.VLP"});
  EXPECT_TRUE(at_stranger.Inbound().empty());
  EXPECT_TRUE(at_board.Inbound().empty());
  // Nothing is lost: the board's packet and the hub's wait in their spools.
  EXPECT_EQ(Names(board.dir() + "/spool/HUB"), std::vector<std::string>{"B0000001.VLP"});
  EXPECT_EQ(Names(hub.dir() + "/spool/BOARD"), std::vector<std::string>{"H0000001.VLP"});

  // With the right password the next call carries both.
  board.Link(hub, "Sesame1", true);
  board.WriteConfig();
  ASSERT_EQ(board.Poll(hub), 0);
  EXPECT_EQ(at_hub.Inbound(), std::vector<std::string>{hub.inbox() + "/B0000001.VLP"});
  EXPECT_EQ(at_board.Inbound(), std::vector<std::string>{board.inbox() + "/H0000001.VLP"});
}

}  // namespace
}  // namespace vorlan::binkd_test
