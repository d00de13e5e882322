/*
 * Plans a league in memory and checks the texts, then writes one to disk and checks the files. The
 * planning tests call PlanLeagueInit with scripted answers, counted bytes for randomness and a
 * lambda for the joining file, and read the results through FileText and ValueOf. The first test
 * feeds the hub's plan back in: the LAIR.join it produced becomes the input of the member's init,
 * so both ends are held to the same key and password.
 */
#include "league/league_init.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>

#include "league/mailer_settings.h"
#include "support/fakes.h"

namespace vorlan::league {
namespace {

using Args = std::vector<std::string>;

// The ids hub and cave go in as lower case and are expected back as HUB and CAVE.
const Args kHubArgs = {"--hub",      "--board",     "hub",
                       "--name",     "League Hub",  "--ftn-address",
                       "21:1/1",     "--host",      "hub.example.org:24554",
                       "--member",   "LAIR=21:1/2", "--member",
                       "cave=21:1/3"};

// Bytes that differ on every call, so that every key and password differs.
RandomSource Counting() {
  // The counter sits behind a shared_ptr so that every copy of the returned function goes on from
  // the same count. As 37 is odd, 256 bytes in a row are all different: 0, 37, 74, and at count 7
  // the product 259 gives 3.
  auto next = std::make_shared<unsigned>(0);
  return [next](std::size_t n) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>((*next)++ * 37 % 256);
    return bytes;
  };
}

Ask NoQuestions() {
  return [](const std::string& q) -> std::optional<std::string> {
    // This failure is not fatal: the planner still gets its end of input and returns, and the
    // message names the question that was not expected.
    ADD_FAILURE() << "asked: " << q;
    return std::nullopt;
  };
}

std::optional<std::string> NoFile(const std::string&) {
  return std::nullopt;
}

const std::string& FileText(const InitPlan& plan, const std::string& name) {
  for (const InitFile& f : plan.files) {
    if (f.name == name) return f.text;
  }
  // Callers bind the result to a reference, so the fallback has to outlive the call.
  static const std::string none;
  ADD_FAILURE() << "no file " << name;
  return none;
}

// The value of `key` in key = value text.
std::string ValueOf(const std::string& text, const std::string& key) {
  // The newline in front makes the key match only as a whole name at the start of a line; a key on
  // the very first line is therefore not found. The skip covers that newline and the " = ", so 5 +
  // 4 = 9 characters for board. On a last line without a newline the length comes out huge, and
  // substr stops at the end of the text.
  std::size_t at = text.find("\n" + key + " = ");
  if (at == std::string::npos) return {};
  at += key.size() + 4;
  return text.substr(at, text.find('\n', at) - at);
}

TEST(LeagueInit, TheHubGetsItsSettingsAndEveryMemberAJoiningFileWithNoSecretShown) {
  InitPlan hub = PlanLeagueInit(kHubArgs, NoQuestions(), Counting(), NoFile);
  ASSERT_EQ(hub.error, "");
  std::vector<std::string> names;
  for (const InitFile& f : hub.files) names.push_back(f.name);
  EXPECT_EQ(names, (Args{"league.cfg", "league-binkd.inc", "LAIR.join", "CAVE.join"}));

  const std::string& config = FileText(hub, "league.cfg");
  EXPECT_EQ(ValueOf(config, "board"), "HUB");
  EXPECT_EQ(ValueOf(config, "hub"), "HUB");
  EXPECT_EQ(ValueOf(config, "ftn_flavour"), "hold");
  EXPECT_EQ(ValueOf(config, "inbound"), "/var/spool/ftn/vorlan-in");
  const std::string lair = FileText(hub, "LAIR.join");
  const std::string cave = FileText(hub, "CAVE.join");
  EXPECT_NE(config.find("member = LAIR " + ValueOf(lair, "key") + "\nftn_node = LAIR 21:1/2\n"),
            std::string::npos);
  EXPECT_NE(ValueOf(lair, "key"), ValueOf(cave, "key"));
  EXPECT_EQ(ValueOf(lair, "key").size(), 64u);
  EXPECT_EQ(ValueOf(lair, "session_password").size(), 20u);
  EXPECT_EQ(ValueOf(lair, "hub_host"), "hub.example.org:24554");
  EXPECT_EQ(ValueOf(lair, "ftn_node"), "HUB 21:1/1");

  const std::string& inc = FileText(hub, "league-binkd.inc");
  EXPECT_NE(inc.find("node 21:1/3@vorlan -md - " + ValueOf(cave, "session_password") +
                     " - - /var/spool/ftn/vorlan-in\n"),
            std::string::npos);
  EXPECT_NE(
      hub.shown.find("domain vorlan /var/spool/ftn/vorlan 21\naddress 21:1/1@vorlan\n"
                     "node 21:1/2@vorlan -md - SESSION-PASSWORD - - /var/spool/ftn/vorlan-in\n"
                     "node 21:1/3@vorlan -md - SESSION-PASSWORD - - /var/spool/ftn/vorlan-in\n"),
      std::string::npos)
      << hub.shown;

  // The member's init from its joining file.
  auto read = [&](const std::string& path) -> std::optional<std::string> {
    if (path == "LAIR.join") return lair;
    return std::nullopt;
  };
  InitPlan member = PlanLeagueInit({"--join", "LAIR.join", "--name", "Dragon's Lair"},
                                   NoQuestions(), Counting(), read);
  ASSERT_EQ(member.error, "");
  const std::string& mine = FileText(member, "league.cfg");
  EXPECT_EQ(ValueOf(mine, "key"), ValueOf(lair, "key"));
  EXPECT_EQ(ValueOf(mine, "name"), "Dragon's Lair");
  EXPECT_EQ(ValueOf(mine, "board"), "LAIR");
  MailerSettings settings;
  // The member's settings also go through the mailer's own setter one by one, then through its
  // check as a whole, with HUB as the one neighbour.
  for (const char* key : {"transport", "ftn_address", "ftn_outbound", "ftn_flavour", "ftn_node"}) {
    EXPECT_FALSE(SetMailerSetting(settings, key, ValueOf(mine, key))) << key;
  }
  EXPECT_FALSE(CheckMailerSettings(settings, {"HUB"}));
  EXPECT_EQ(FileText(member, "league-binkd.inc"),
            "domain vorlan /var/spool/ftn/vorlan 21\naddress 21:1/2@vorlan\n"
            "node 21:1/1@vorlan -md hub.example.org:24554 " +
                ValueOf(lair, "session_password") + " - - /var/spool/ftn/vorlan-in\n");

  // An empty string is found at 0 in any text, so a secret missing from its joining file fails
  // here too instead of passing unseen.
  for (const std::string& secret : {ValueOf(lair, "key"), ValueOf(lair, "session_password"),
                                    ValueOf(cave, "key"), ValueOf(cave, "session_password")}) {
    EXPECT_EQ(hub.shown.find(secret), std::string::npos);
    EXPECT_EQ(member.shown.find(secret), std::string::npos);
  }
}

TEST(LeagueInit, AsksForWhatTheOptionsLeaveOut) {
  // In the order asked: board id, name, address, host, one member, and a blank answer that ends
  // the list of members.
  std::deque<std::string> answers = {
      "hub", "League Hub", "21:1/1", "hub.example.org", "LAIR=21:1/2", ""};
  Args asked;
  auto ask = [&](const std::string& q) -> std::optional<std::string> {
    asked.push_back(q);
    if (answers.empty()) return std::nullopt;
    std::string a = answers.front();
    answers.pop_front();
    return a;
  };
  InitPlan plan = PlanLeagueInit({"--hub"}, ask, Counting(), NoFile);
  ASSERT_EQ(plan.error, "");
  // Six questions and no seventh: the directories are not asked for.
  EXPECT_EQ(asked.size(), 6u);
  EXPECT_NE(FileText(plan, "league.cfg").find("member = LAIR "), std::string::npos);
  EXPECT_EQ(ValueOf(FileText(plan, "LAIR.join"), "hub_host"), "hub.example.org");

  // No answer at all (the end of input) is an error, not an empty setting.
  auto silent = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_NE(PlanLeagueInit({"--hub"}, silent, Counting(), NoFile).error, "");
}

TEST(LeagueInit, RefusesBadOptionsAndJoiningFilesWithTheReason) {
  const std::string good_join =
      "board = LAIR\nhub = HUB\nkey = " + std::string(64, 'a') +
      "\nftn_address = 21:1/2\nftn_node = HUB 21:1/1\nhub_host = h:1\nsession_password = pw\n";
  auto hub_with = [](Args extra) {
    Args a = {"--hub", "--board", "HUB", "--name", "H", "--ftn-address", "21:1/1", "--host", "h"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  struct Case {
    Args args;
    std::string join;  // the joining file's text, for --join J
    const char* reason;
  };
  // Rows built on hub_with or good_join each add one wrong thing, which ties the expected reason
  // to it. A=21:1/1 collides with the hub's own address, and A with a because ids are compared
  // without regard to case.
  const Case cases[] = {
      {{"--bogus"}, "", "unknown option --bogus"},
      {{"--hub", "--join", "J"}, "", "do not go together"},
      {{}, "", "--hub starts a league"},
      {{"--hub", "--name"}, "", "--name needs a value"},
      {hub_with({"--member", "LAIR"}), "", "ID=zone:net/node"},
      {hub_with({"--member", "HUB=21:1/2"}), "", "not the hub's"},
      {hub_with({"--member", "A=21:1/2", "--member", "B=21:1/2"}), "", "two boards at 21:1/2"},
      {hub_with({"--member", "A=21:1/1"}), "", "two boards at 21:1/1"},
      {hub_with({"--member", "A=21:1/2", "--member", "a=21:1/3"}), "", "named twice"},
      {hub_with({"--member", "A=21:1/2", "--inbound", "in"}), "", "--inbound is a full path"},
      {hub_with({"--member", "A=21:1"}), "", "bad FTN address"},
      {{"--join", "J", "--name", "N", "--board", "X"}, good_join, "the joining file gives"},
      {{"--join", "missing", "--name", "N"}, "", "cannot read the joining file missing"},
      {{"--join", "J", "--name", "N"}, good_join + "extra = 1\n", "unknown key \"extra\""},
      {{"--join", "J", "--name", "N"}, "board = LAIR\n", "no \""},
      {{"--join", "J", "--name", "N"}, good_join + "board = X\n", "given twice"},
      {{"--join", "J", "--name", "This name is far too long"}, good_join, "1 to 20 characters"},
  };
  for (const Case& c : cases) {
    auto read = [&](const std::string& path) -> std::optional<std::string> {
      if (path == "J") return c.join;
      return std::nullopt;
    };
    auto silent = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    InitPlan plan = PlanLeagueInit(c.args, silent, Counting(), read);
    EXPECT_NE(plan.error.find(c.reason), std::string::npos) << c.reason << ": " << plan.error;
    EXPECT_TRUE(plan.files.empty());
  }
  std::string bad_key = good_join;
  // One digit is swapped and the length stays 64, so the refusal has to come from the g, which is
  // not hexadecimal.
  bad_key.replace(bad_key.find("aaaa"), 1, "g");
  auto read = [&](const std::string&) -> std::optional<std::string> { return bad_key; };
  EXPECT_NE(PlanLeagueInit({"--join", "J", "--name", "N"}, NoQuestions(), Counting(), read)
                .error.find("64 hexadecimal digits"),
            std::string::npos);
}

TEST(LeagueInit, WritesEveryFileOwnerOnlyAndNeverOverAnExistingOne) {
  vorlan::testing::TempDir dir;
  ::umask(022);
  // Under umask 022 a file created as 0666 would end up 0644, so the 0600 below has to come from
  // the program and not from a strict umask.
  ASSERT_EQ(RunLeagueInit(kHubArgs), 0);
  for (const char* name : {"league.cfg", "league-binkd.inc", "LAIR.join", "CAVE.join"}) {
    struct stat st {};
    ASSERT_EQ(::stat(name, &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  const std::string before = dir.Read("league.cfg");
  // Now one of the four names is free and three are taken. The second run must fail as a whole:
  // league.cfg keeps its first keys, and the one file that could have been created is not left
  // behind.
  std::filesystem::remove("CAVE.join");
  EXPECT_EQ(RunLeagueInit(kHubArgs), 1);
  EXPECT_EQ(dir.Read("league.cfg"), before);
  EXPECT_FALSE(dir.Exists("CAVE.join"));
}

}  // namespace
}  // namespace vorlan::league
