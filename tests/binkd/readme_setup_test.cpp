// The README's set-up of a league over binkd, followed as written: its
// binkd.cfg lines and scheduler lines, with this machine's temporary
// directories for /var/spool/ftn, 127.0.0.1 and a free port for the hub's
// host, and the test's binkd configurations for /etc/binkd/binkd.cfg.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "binkd/binkd_node.h"
#include "door_fixture.h"
#include "support/fakes.h"

namespace vorlan::binkd_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

class ReadmeSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BinkdProgram().empty()) GTEST_SKIP() << "binkd is not installed (apt-get install binkd)";
  }
};

// A file `vorlan league init` wrote, with this test's places for the README's.
void ApplyToFile(const Places& places, const fs::path& path) {
  const std::string text = places.Apply(e2e::ReadFile(path));
  std::ofstream out(path, std::ios::trunc);  // the file keeps its mode 0600
  out << text;
}

TEST_F(ReadmeSetupTest, ABoardJoinedAsTheReadmeSaysOffersItsGameThroughTheHub) {
  e2e::Installation hub_dir, lair_dir;
  BinkdNode hub((hub_dir.Dir() / "mailer").string(), "21:1/1");
  BinkdNode lair((lair_dir.Dir() / "mailer").string(), "21:1/2");
  const Places at_hub{hub.dir() + "/ftn", "-", "", hub.config()};
  const Places at_lair{lair.dir() + "/ftn", "127.0.0.1:" + std::to_string(hub.port()), "",
                       lair.config()};
  for (const Places* p : {&at_hub, &at_lair}) {
    for (const char* d : {"/vorlan", "/vorlan-in", "/vorlan-spool"}) {
      fs::create_directories(p->spool_root + d);
    }
  }

  // The sysops' commands, as the README gives them.
  RunReadmeCommand("hub init", hub_dir.Dir().string());
  fs::copy_file(hub_dir.Dir() / "LAIR.join", lair_dir.Dir() / "LAIR.join");
  RunReadmeCommand("member init", lair_dir.Dir().string());
  for (const char* file : {"league.cfg", "league-binkd.inc"}) {
    ApplyToFile(at_hub, hub_dir.Dir() / file);
    ApplyToFile(at_lair, lair_dir.Dir() / file);
  }
  hub.UseLeagueLines(e2e::ReadFile(hub_dir.Dir() / "league-binkd.inc"));
  lair.UseLeagueLines(e2e::ReadFile(lair_dir.Dir() / "league-binkd.inc"));
  hub.WriteConfig();
  lair.WriteConfig();
  hub.Start();

  // A caller on the new member starts a game.
  e2e::InstallGallows(lair_dir);
  lair_dir.WriteConfig();
  lair_dir.WriteDropFile(e2e::Caller("Ann", "Lee"));
  {
    e2e::DoorProcess d(lair_dir);
    ASSERT_TRUE(d.WaitForText("[H]elp, or [Q]uit", 10s)) << d.Screen();
    d.Type("S");
    ASSERT_TRUE(d.WaitForText("Are you sure you want to start a game?-"));
    d.Type("Y");
    ASSERT_TRUE(d.WaitForText("[E]nter a word"));
    d.Type("C");
    ASSERT_TRUE(d.WaitForText("Computer picked"));
    d.Type("Y");
    ASSERT_TRUE(d.WaitForText("[H]elp, or [Q]uit"));
    d.Type("Q");
    ASSERT_EQ(d.WaitForExit(), 0);
  }

  // The scheduler lines, as the README gives them.
  auto scheduled = [&](const char* block, const Places& places, const fs::path& dir) {
    std::string line = ReadmeBlock(block);
    line = line.substr(line.find(" cd ") + 1);  // the command after cron's five time fields
    line = Replace(line, "/srv/bbs/doors/vorlan", dir.string());
    line = Replace(line, "/srv/league-hub", dir.string());
    line = Replace(line, "vorlan league", std::string(VORLAN_DOOR) + " league");
    line = Replace(line, "binkd -p", BinkdProgram() + " -p");
    line = places.Apply(Replace(line, "\n", ""));
    return BinkdNode::Shell(line + " >> cron.out 2>&1", dir.string());
  };
  ASSERT_EQ(scheduled("member cron", at_lair, lair_dir.Dir()), 0)
      << e2e::ReadFile(lair_dir.Dir() / "cron.out");
  ASSERT_EQ(scheduled("hub cron", at_hub, hub_dir.Dir()), 0)
      << e2e::ReadFile(hub_dir.Dir() / "cron.out");
  ASSERT_EQ(scheduled("member cron", at_lair, lair_dir.Dir()), 0);

  // The offer reached the hub, which keeps it for the members still to call, and every
  // packet that arrived was applied.
  ASSERT_EQ(BinkdNode::Shell(std::string(VORLAN_DOOR) + " league status --hub > status.out",
                             hub_dir.Dir().string()),
            0);
  const std::string status = e2e::ReadFile(hub_dir.Dir() / "status.out");
  EXPECT_NE(status.find("CAVE at 21:1/3: 1 packet(s) waiting for the mailer"), std::string::npos)
      << status;
  EXPECT_NE(status.find("KEEP at 21:1/4: 1 packet(s) waiting for the mailer"), std::string::npos);
  EXPECT_NE(status.find("LAIR at 21:1/2: 0 packet(s) waiting"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(at_hub.spool_root + "/vorlan-in"));
  EXPECT_TRUE(fs::is_empty(at_lair.spool_root + "/vorlan-in"));
}

}  // namespace
}  // namespace vorlan::binkd_test
