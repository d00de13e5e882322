// The outbound as a mailer sees it: a fake mailer directory, its busy flags
// and flow files written and read the way binkd does.
#include "league/bso_transport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fakes.h"

namespace vorlan::league {
namespace {

namespace fs = std::filesystem;
using vorlan::testing::TempDir;

FtnAddress Address(const char* text) {
  return *ParseFtnAddress(text).address;
}

TEST(FlowPaths, FollowTheBinkleyLayoutForZonesPointsAndFlavours) {
  struct Case {
    const char* to;
    FlowFlavour flavour;
    const char* flow;
    const char* busy;
  };
  const Case cases[] = {
      {"2:5020/999", FlowFlavour::kNormal, "out/139c03e7.flo", "out/139c03e7.bsy"},
      {"2:5020/999", FlowFlavour::kCrash, "out/139c03e7.clo", "out/139c03e7.bsy"},
      {"2:5020/999", FlowFlavour::kHold, "out/139c03e7.hlo", "out/139c03e7.bsy"},
      {"1:1/0", FlowFlavour::kNormal, "out.001/00010000.flo", "out.001/00010000.bsy"},
      {"4095:32767/32767", FlowFlavour::kHold, "out.fff/7fff7fff.hlo", "out.fff/7fff7fff.bsy"},
      {"2:5020/999.10", FlowFlavour::kNormal, "out/139c03e7.pnt/0000000a.flo",
       "out/139c03e7.pnt/0000000a.bsy"},
      {"3:1/2.3", FlowFlavour::kCrash, "out.003/00010002.pnt/00000003.clo",
       "out.003/00010002.pnt/00000003.bsy"},
  };
  for (const Case& c : cases) {
    FlowPaths p = FlowPathsFor("out/", 2, Address(c.to), c.flavour);
    EXPECT_EQ(p.flow, c.flow) << c.to;
    EXPECT_EQ(p.busy, c.busy) << c.to;
    EXPECT_EQ(p.directory, fs::path(c.flow).parent_path().string()) << c.to;
  }
}

class BsoTransportTest : public ::testing::Test {
 protected:
  BsoTransportTest() {
    fs::create_directories("outb");
    fs::create_directories("inbound");
    settings_.outbound = "outb";
    settings_.inbound = "inbound";
    settings_.spool = "league/spool";
    settings_.address = Address("21:1/100");
    settings_.boards = {{"HUB", Address("21:1/1")}, {"FAR", Address("22:5/6.7")}};
  }

  std::string Flow(const char* name = "outb/00010001.flo") const {
    return fs::exists(name) ? dir_.Read(name) : std::string();
  }
  std::string Spooled(const char* board, const char* name) const {
    return fs::absolute("league/spool").string() + "/" + board + "/" + name;
  }
  // What binkd does with a session: sends every "^" file of the flow file,
  // deletes it and then the flow file.
  static void MailerSends(const char* flow) {
    std::ifstream in(flow);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("^")) fs::remove(line.substr(1));
    }
    fs::remove(flow);
  }

  TempDir dir_;
  BsoSettings settings_;
};

TEST_F(BsoTransportTest, SpoolsThePacketWholeAndListsItForDeletionAfterSending) {
  dir_.Write("outb/00010001.flo", "/var/spool/ftn/mail.pkt\n");  // the mailer's own line stays
  BsoTransport bso(settings_);
  bso.Send({"HUB", "00000001.VLP", "first"});
  bso.Send({"HUB", "00000002.VLP", std::string("sec\0nd", 6)});
  bso.Send({"FAR", "00000003.VLP", "far"});

  EXPECT_EQ(dir_.Read("league/spool/HUB/00000002.VLP"), std::string("sec\0nd", 6));
  EXPECT_EQ(Flow(), "/var/spool/ftn/mail.pkt\n^" + Spooled("HUB", "00000001.VLP") + "\n^" +
                        Spooled("HUB", "00000002.VLP") + "\n");
  EXPECT_EQ(Flow("outb.016/00050006.pnt/00000007.flo"),
            "^" + Spooled("FAR", "00000003.VLP") + "\n");
  EXPECT_FALSE(fs::exists("outb/00010001.bsy"));  // the busy flag is given back
  EXPECT_FALSE(fs::exists("outb.016/00050006.pnt/00000007.bsy"));
  for (const auto& e : fs::recursive_directory_iterator(".")) {
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  }
}

TEST_F(BsoTransportTest, APacketTheMailerIsBusyWithWaitsAndIsListedOnceLater) {
  dir_.Write("outb/00010001.bsy", "4242\n");  // a session with the hub is under way
  BsoTransport bso(settings_);
  bso.Send({"HUB", "00000001.VLP", "one"});
  EXPECT_EQ(Flow(), "");
  EXPECT_EQ(dir_.Read("outb/00010001.bsy"), "4242\n");  // the mailer's flag is not touched
  EXPECT_EQ(bso.Flush(), 1);

  fs::remove("outb/00010001.bsy");  // the session ends
  bso.Send({"HUB", "00000002.VLP", "two"});
  bso.Inbound();
  EXPECT_EQ(bso.Flush(), 0);
  EXPECT_EQ(Flow(),
            "^" + Spooled("HUB", "00000001.VLP") + "\n^" + Spooled("HUB", "00000002.VLP") + "\n");

  // Sent and deleted by the mailer: nothing comes back at the next toss.
  MailerSends("outb/00010001.flo");
  BsoTransport next(settings_);
  next.Inbound();
  EXPECT_EQ(Flow(), "");
}

TEST_F(BsoTransportTest, ListsNothingTwiceWhateverFlavourListedItOrHowAFlowFileWasCut) {
  BsoTransport normal(settings_);
  normal.Send({"HUB", "00000001.VLP", "one"});
  settings_.flavour = FlowFlavour::kHold;
  BsoTransport hold(settings_);
  hold.Send({"HUB", "00000002.VLP", "two"});
  EXPECT_EQ(Flow(), "^" + Spooled("HUB", "00000001.VLP") + "\n");
  EXPECT_EQ(Flow("outb/00010001.hlo"), "^" + Spooled("HUB", "00000002.VLP") + "\n");

  // A line marked sent ('~') no longer counts; a last line left without its end gets one.
  dir_.Write("outb/00010001.hlo", "~" + Spooled("HUB", "00000002.VLP") + "\n/x/partial");
  hold.Inbound();
  EXPECT_EQ(Flow("outb/00010001.hlo"), "~" + Spooled("HUB", "00000002.VLP") + "\n/x/partial\n^" +
                                           Spooled("HUB", "00000002.VLP") + "\n");
}

TEST_F(BsoTransportTest, RefusesUnknownBoardsAndNamesThatCouldLeaveTheSpool) {
  BsoTransport bso(settings_);
  const OutboundPacket bad[] = {
      {"NOBODY", "00000001.VLP", "x"}, {"../HUB", "00000001.VLP", "x"},
      {"HUB", "../../x.VLP", "x"},     {"HUB", ".VLP", "x"},
      {"HUB", "00000001.PKT", "x"},    {"HUB", "a b.VLP", "x"},
      {"", "00000001.VLP", "x"},
  };
  for (const OutboundPacket& p : bad) {
    EXPECT_THROW(bso.Send(p), TransportError) << p.to_board << " " << p.file_name;
  }
  EXPECT_FALSE(fs::exists("league/spool/HUB"));
  EXPECT_FALSE(fs::exists("x.VLP"));
  EXPECT_EQ(Flow(), "");
}

TEST_F(BsoTransportTest, AFlowFileThatCannotBeWrittenHoldsUpOnlyItsBoard) {
  fs::create_directories("outb/00010001.flo");  // not a file: no line can be added
  BsoTransport bso(settings_);
  EXPECT_THROW(bso.Send({"HUB", "00000001.VLP", "one"}), TransportError);
  EXPECT_EQ(dir_.Read("league/spool/HUB/00000001.VLP"), "one");
  EXPECT_FALSE(fs::exists("outb/00010001.bsy"));

  // The next toss still lists the other board's packets and finds what arrived.
  fs::create_directories("league/spool/FAR");
  dir_.Write("league/spool/FAR/00000002.VLP", "far");
  dir_.Write("inbound/00000009.VLP", "arrived");
  EXPECT_EQ(bso.Inbound(), std::vector<std::string>{"inbound/00000009.VLP"});
  EXPECT_EQ(Flow("outb.016/00050006.pnt/00000007.flo"),
            "^" + Spooled("FAR", "00000002.VLP") + "\n");
  EXPECT_EQ(bso.Spooled(), (std::map<std::string, int>{{"FAR", 1}, {"HUB", 1}}));
}

TEST_F(BsoTransportTest, ANamedPipeInPlaceOfAFlowFileIsRefusedWithoutWaiting) {
  // Of another flavour, or the one lines go to: opening either must not wait for a writer.
  for (const char* pipe : {"outb/00010001.hlo", "outb/00010001.flo"}) {
    SCOPED_TRACE(pipe);
    ASSERT_EQ(::mkfifo(pipe, 0600), 0);
    BsoTransport bso(settings_);
    EXPECT_THROW(bso.Send({"HUB", "00000001.VLP", "one"}), TransportError);
    EXPECT_EQ(dir_.Read("league/spool/HUB/00000001.VLP"), "one");  // kept for the next toss
    EXPECT_FALSE(fs::exists("outb/00010001.bsy"));
    fs::remove(pipe);
    fs::remove("league/spool/HUB/00000001.VLP");
  }
}

TEST_F(BsoTransportTest, ANameStillWaitingInTheSpoolIsNeverReplaced) {
  dir_.Write("outb/00010001.bsy", "4242\n");
  BsoTransport bso(settings_);
  bso.Send({"HUB", "00000001.VLP", "first"});
  bso.Send({"HUB", "00000001.VLP", "second"});
  EXPECT_EQ(dir_.Read("league/spool/HUB/00000001.VLP"), "first");
  EXPECT_EQ(dir_.Read("league/spool/HUB/00000002.VLP"), "second");
  fs::remove("outb/00010001.bsy");
  EXPECT_EQ(bso.Flush(), 0);
  EXPECT_EQ(Flow(),
            "^" + Spooled("HUB", "00000001.VLP") + "\n^" + Spooled("HUB", "00000002.VLP") + "\n");
}

TEST_F(BsoTransportTest, InboundAnswersCompletePacketsOnlyAndLeavesEveryFileInPlace) {
  dir_.Write("inbound/0000000B.VLP", "b");
  dir_.Write("inbound/0000000a.vlp", "a");            // a mailer that lowers names
  dir_.Write("inbound/12345678.PKT", "mail");         // the board's own mail
  dir_.Write("inbound/0000000c.dt", "part");          // binkd's partial file
  dir_.Write("inbound/0000000C.VLP.tmp123", "part");  // someone's temporary file
  dir_.Write("inbound/.0000000D.VLP", "hidden");
  dir_.Write("elsewhere.VLP", "outside");
  fs::create_symlink(fs::absolute("elsewhere.VLP"), "inbound/0000000E.VLP");
  fs::create_directories("inbound/0000000F.VLP");
  BsoTransport bso(settings_);
  const std::string in = "inbound/";
  EXPECT_EQ(bso.Inbound(), (std::vector<std::string>{in + "0000000B.VLP", in + "0000000a.vlp"}));
  EXPECT_EQ(std::distance(fs::directory_iterator("inbound"), fs::directory_iterator{}), 8);
}

}  // namespace
}  // namespace vorlan::league
