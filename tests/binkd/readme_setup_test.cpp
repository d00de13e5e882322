// The README's set-up of a league over binkd, followed as written: its
// binkd.cfg lines and scheduler lines, with this machine's temporary
// directories for /var/spool/ftn, 127.0.0.1 and a free port for the hub's
// host, and the test's binkd configurations for /etc/binkd/binkd.cfg.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "binkd/binkd_node.h"
#include "league/bso_transport.h"
#include "league/mailer_settings.h"
#include "support/fakes.h"

namespace vorlan::binkd_test {
namespace {

namespace fs = std::filesystem;

std::string ReadmeBlock(const std::string& name) {
  std::ifstream in(std::string(VORLAN_SOURCE_DIR) + "/README.md");
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  const std::string marker = "<!-- league-setup: " + name + " -->\n```\n";
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  at += marker.size();
  return text.substr(at, text.find("```", at) - at);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The lines a sysop types, with this test's places in them.
struct Places {
  std::string spool_root;  // for /var/spool/ftn
  std::string hub_host;    // for hub.example.org:24554
  std::string password;    // for SESSION-PASSWORD
  std::string binkd_cfg;   // for /etc/binkd/binkd.cfg
  std::string Apply(std::string text) const {
    text = Replace(text, "/var/spool/ftn", spool_root);
    text = Replace(text, "hub.example.org:24554", hub_host);
    text = Replace(text, "SESSION-PASSWORD", password);
    return Replace(text, "/etc/binkd/binkd.cfg", binkd_cfg);
  }
};

league::MailerSettings Settings(const char* address, const std::string& outbound) {
  league::MailerSettings s;
  s.Transport = league::TransportKind::kBinkley;
  s.Address = league::ParseFtnAddress(address).address;
  s.Outbound = outbound;
  return s;
}

class ReadmeSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BinkdProgram().empty()) GTEST_SKIP() << "binkd is not installed (apt-get install binkd)";
  }
  vorlan::testing::TempDir dir_;
};

// Runs a README command line in `dir` with the built door for "vorlan", and
// answers what it printed.
std::string RunReadmeCommand(const std::string& block, const std::string& dir) {
  std::string command = Replace(ReadmeBlock(block), "\n", "");
  EXPECT_EQ(command.rfind("vorlan ", 0), 0u) << command;
  command = std::string(VORLAN_DOOR) + command.substr(6) + " > out.txt 2>&1";
  EXPECT_EQ(BinkdNode::Shell(command, dir), 0) << command;
  std::ifstream in(dir + "/out.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReadmeSetup, TheInitCommandsPrintTheBinkdLinesAndWriteTheJoiningFiles) {
  vorlan::testing::TempDir dir;
  fs::create_directories("hub");
  fs::create_directories("lair");
  const std::string hub_shown = RunReadmeCommand("hub init", dir.path() + "/hub");
  EXPECT_NE(hub_shown.find(ReadmeBlock("hub binkd.cfg")), std::string::npos) << hub_shown;
  fs::copy_file("hub/LAIR.join", "lair/LAIR.join");
  const std::string member_shown = RunReadmeCommand("member init", dir.path() + "/lair");
  EXPECT_NE(member_shown.find(ReadmeBlock("member binkd.cfg")), std::string::npos) << member_shown;
  // What the files hold for binkd is what was shown, with the session password in place.
  std::ifstream join("lair/LAIR.join");
  std::string line, password;
  while (std::getline(join, line)) {
    if (line.starts_with("session_password = ")) password = line.substr(19);
  }
  ASSERT_EQ(password.size(), 20u);
  EXPECT_EQ(member_shown.find(password), std::string::npos);
  EXPECT_EQ(dir.Read("lair/league-binkd.inc"),
            Replace(ReadmeBlock("member binkd.cfg"), "SESSION-PASSWORD", password));
}

TEST_F(ReadmeSetupTest, AMembersCallAsTheReadmeSchedulesItCarriesItsPacketsBothWays) {
  BinkdNode hub(dir_.path() + "/hub", "21:1/1");
  BinkdNode member(dir_.path() + "/member", "21:1/2");
  const Places at_hub{hub.dir() + "/ftn", "-", "Lair-Pw-1", hub.config()};
  const Places at_member{member.dir() + "/ftn", "127.0.0.1:" + std::to_string(hub.port()),
                         "Lair-Pw-1", member.config()};
  hub.UseLeagueLines(at_hub.Apply(ReadmeBlock("hub binkd.cfg")));
  member.UseLeagueLines(at_member.Apply(ReadmeBlock("member binkd.cfg")));
  for (const Places* p : {&at_hub, &at_member}) {
    for (const char* d : {"/vorlan", "/vorlan-in", "/vorlan-spool"}) {
      fs::create_directories(p->spool_root + d);
    }
  }
  hub.WriteConfig();
  member.WriteConfig();
  hub.Start();

  league::MailerSettings hub_settings = Settings("21:1/1", at_hub.spool_root + "/vorlan");
  hub_settings.Flavour = league::FlowFlavour::kHold;
  hub_settings.Nodes["LAIR"] = {21, 1, 2, 0};
  league::MailerSettings member_settings = Settings("21:1/2", at_member.spool_root + "/vorlan");
  member_settings.Nodes["HUB"] = {21, 1, 1, 0};
  league::BsoTransport hub_bso(league::MakeBsoSettings(
      hub_settings, at_hub.spool_root + "/vorlan-in", at_hub.spool_root + "/vorlan-spool"));
  league::BsoTransport member_bso(league::MakeBsoSettings(member_settings,
                                                          at_member.spool_root + "/vorlan-in",
                                                          at_member.spool_root + "/vorlan-spool"));
  hub_bso.Send({"LAIR", "H0000001.VLP", "for the lair"});
  member_bso.Send({"HUB", "L0000001.VLP", "for the hub"});

  // The call of the member's cron line, between its two tosses.
  std::string cron = ReadmeBlock("member cron");
  std::size_t from = cron.find("binkd -p");
  ASSERT_NE(from, std::string::npos) << cron;
  std::string call = cron.substr(from, cron.find(';', from) - from);
  call = at_member.Apply(Replace(call, "binkd ", BinkdProgram() + " "));
  ASSERT_EQ(BinkdNode::Shell(call, member.dir()), 0) << call << "\n" << member.Log();

  EXPECT_EQ(hub_bso.Inbound(),
            std::vector<std::string>{at_hub.spool_root + "/vorlan-in/L0000001.VLP"});
  EXPECT_EQ(member_bso.Inbound(),
            std::vector<std::string>{at_member.spool_root + "/vorlan-in/H0000001.VLP"});
}

}  // namespace
}  // namespace vorlan::binkd_test
