/*
 * Checks how mailer settings are read one by one, checked against each other, and turned into
 * transport settings and binkd lines. Read feeds key and value pairs into fresh settings, and the
 * tests hand the result to CheckMailerSettings, MakeBsoSettings or BinkdLines. Refusals are
 * matched by a fragment of their text, so the wording around it may change, while the binkd lines
 * are compared whole and pin every space. The last test goes through ParseLeagueConfig, to see the
 * same rules applied to league.cfg text.
 */
#include "league/mailer_settings.h"

#include <gtest/gtest.h>

#include "league/league_config.h"

namespace vorlan::league {
namespace {

// Every line given here must be accepted on its own; a refusal fails the calling test but reading
// goes on. Values meant to be refused go straight to SetMailerSetting instead.
MailerSettings Read(const std::vector<std::pair<std::string, std::string>>& lines) {
  MailerSettings s;
  for (const auto& [key, value] : lines) {
    auto error = SetMailerSetting(s, key, value);
    // The text after the macro is evaluated only when the expectation fails, so *error is not read
    // while the optional is empty.
    EXPECT_FALSE(error) << key << " = " << value << ": " << *error;
  }
  return s;
}

TEST(MailerSettings, AMemberOnBinkdReadsIntoTheTransportsSettings) {
  // The board id is in lower case and followed by three spaces on purpose: it must come out as HUB
  // with the address intact.
  MailerSettings s = Read({{"transport", "binkley"},
                           {"ftn_address", "21:1/2"},
                           {"ftn_outbound", "/var/spool/ftn/vorlan"},
                           {"ftn_flavour", "crash"},
                           {"ftn_node", "hub   21:1/1"}});
  EXPECT_FALSE(CheckMailerSettings(s, {"HUB"}));
  BsoSettings b = MakeBsoSettings(s, "/var/spool/ftn/vorlan-in", "league/out");
  EXPECT_EQ(b.outbound, "/var/spool/ftn/vorlan");
  EXPECT_EQ(b.inbound, "/var/spool/ftn/vorlan-in");
  EXPECT_EQ(b.spool, "league/out");
  EXPECT_EQ(b.address, (FtnAddress{21, 1, 2, 0}));
  EXPECT_EQ(b.flavour, FlowFlavour::kCrash);
  // Comparing the whole map also shows that no other board slipped in.
  EXPECT_EQ(b.boards, (std::map<std::string, FtnAddress>{{"HUB", {21, 1, 1, 0}}}));
}

TEST(MailerSettings, EveryRefusedValueSaysWhy) {
  struct Case {
    const char* key;
    const char* value;
    const char* reason;
  };
  // Most reasons are fragments that tell one refusal from another under the same key. The two
  // outbound cases share one message, so each looks for the half that fits it: "spool/out" is not
  // a full path, and the other has a space.
  const Case cases[] = {
      {"transport", "uucp", "directory or binkley"},
      {"ftn_address", "21:1/2@vorlan", "no @domain"},
      {"ftn_address", "21:0/2", "net must be"},
      {"ftn_outbound", "spool/out", "full path"},
      {"ftn_outbound", "/var/spool/my outbound", "without spaces"},
      {"ftn_zone", "0", "zone is a number from 1 to 4095"},
      {"ftn_zone", "21:1", "zone is a number"},
      {"ftn_flavour", "direct", "normal, crash or hold"},
      {"ftn_node", "HUB", "ftn_node = ID ZONE:NET/NODE"},
      {"ftn_node", "HUB/../X 21:1/1", "a board id is 1 to 8"},
      {"ftn_node", "HUB 21:1", "bad FTN address"},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case keep one line's result from affecting the next, which matters
    // for ftn_node with its check for repeats.
    MailerSettings s;
    auto error = SetMailerSetting(s, c.key, c.value);
    // This has to be an ASSERT, since the next line reads *error and an accepted value would leave
    // it empty.
    ASSERT_TRUE(error) << c.key << " = " << c.value;
    EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
  }
  // A repeat needs two lines on the same settings, so it can't be a row of the table. "a" is
  // raised to "A" and meets the board already there.
  MailerSettings s;
  EXPECT_FALSE(SetMailerSetting(s, "ftn_node", "A 21:1/5"));
  EXPECT_NE(SetMailerSetting(s, "ftn_node", "a 21:1/6")->find("two ftn_node lines"),
            std::string::npos);
}

TEST(MailerSettings, TheChecksAcrossLinesNameWhatIsMissing) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> lines;
    const char* reason;  // nothing: accepted
  };
  const std::pair<std::string, std::string> binkley = {"transport", "binkley"};
  const std::pair<std::string, std::string> address = {"ftn_address", "21:1/1"};
  const std::pair<std::string, std::string> outbound = {"ftn_outbound", "/o"};
  // Each refused case breaks one rule and keeps the others, because the check stops at the first
  // problem it finds. The peers are A and B throughout, so a case without a line for B fails on
  // that, and A at 21:1/1 collides with this board's own address.
  const Case cases[] = {
      {{}, nullptr},  // the directory transport needs none of them
      {{binkley, outbound, {"ftn_node", "A 21:1/2"}, {"ftn_node", "B 21:1/3"}},
       "needs an \"ftn_address\""},
      {{binkley, address, {"ftn_node", "A 21:1/2"}, {"ftn_node", "B 21:1/3"}},
       "needs an \"ftn_outbound\""},
      {{binkley, address, outbound, {"ftn_node", "A 21:1/2"}}, "no \"ftn_node\" line for board B"},
      {{binkley, address, outbound, {"ftn_node", "A 21:1/2"}, {"ftn_node", "B 21:1/2"}},
       "board B's FTN address 21:1/2 is another board's"},
      {{binkley, address, outbound, {"ftn_node", "A 21:1/1"}, {"ftn_node", "B 21:1/3"}},
       "board A's FTN address 21:1/1 is another board's"},
      {{binkley, address, outbound, {"ftn_node", "A 21:1/2"}, {"ftn_node", "B 21:1/3"}}, nullptr},
  };
  for (const Case& c : cases) {
    // Read expects each line to be fine by itself, so a refusal here can come only from comparing
    // the lines.
    auto error = CheckMailerSettings(Read(c.lines), {"A", "B"});
    if (c.reason == nullptr) {
      EXPECT_FALSE(error) << *error;
    } else {
      ASSERT_TRUE(error) << c.reason;
      EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    }
  }
}

TEST(MailerSettings, BinkdLinesGiveEachLinkItsPasswordAndTheLeaguesInbox) {
  MailerSettings s = Read({{"transport", "binkley"},
                           {"ftn_address", "21:1/1"},
                           {"ftn_outbound", "/var/spool/ftn/vorlan"}});
  // ftn_zone is not set, so the domain line takes 21 from the address. The point is written only
  // when it is not 0: {21, 1, 2, 0} gives 21:1/2 and {21, 1, 3, 4} gives 21:1/3.4.
  EXPECT_EQ(
      BinkdLines(s, "/var/spool/ftn/vorlan-in",
                 {{{21, 1, 2, 0}, "-", "Pw2"}, {{21, 1, 3, 4}, "b3.example.org:24554", "Pw3"}}),
      "domain vorlan /var/spool/ftn/vorlan 21\n"
      "address 21:1/1@vorlan\n"
      "node 21:1/2@vorlan -md - Pw2 - - /var/spool/ftn/vorlan-in\n"
      "node 21:1/3.4@vorlan -md b3.example.org:24554 Pw3 - - /var/spool/ftn/vorlan-in\n");
  // The zone changes the end of the domain line to 2, while the address line keeps its 21. With no
  // links there are no node lines.
  s.Zone = 2;  // a domain shared with another network
  EXPECT_EQ(BinkdLines(s, "/in", {}),
            "domain vorlan /var/spool/ftn/vorlan 2\naddress 21:1/1@vorlan\n");
}

}  // namespace
}  // namespace vorlan::league

namespace vorlan::league {
namespace {

TEST(MailerSettings, LeagueCfgTakesThemAndNamesTheLineOfABadOne) {
  const std::string base = "name = Lair\nboard = LAIR\nhub = HUB\nkey = " + std::string(64, 'a') +
                           "\ninbound = in\noutbound = out\n";
  LeagueConfigResult ok = ParseLeagueConfig(
      base +
          "transport = binkley\nftn_address = 21:1/2\nftn_outbound = /o\nftn_node = HUB 21:1/1\n",
      LeagueRole::Member);
  ASSERT_TRUE(ok.Config) << ok.Error;
  EXPECT_EQ(ok.Config->Mailer.Transport, TransportKind::kBinkley);
  EXPECT_EQ(ok.Config->Mailer.Nodes.at("HUB"), (FtnAddress{21, 1, 1, 0}));

  LeagueConfigResult bad =
      ParseLeagueConfig(base + "transport = binkley\nftn_flavour = fast\n", LeagueRole::Member);
  EXPECT_EQ(bad.Error, "league.cfg line 8: the flavour is normal, crash or hold");
  LeagueConfigResult no_hub = ParseLeagueConfig(
      base + "transport = binkley\nftn_address = 21:1/2\nftn_outbound = /o\n", LeagueRole::Member);
  // No single line is at fault here, so the message has no line number. It comes from the check
  // across lines, with the member's hub as the peer.
  EXPECT_EQ(no_hub.Error, "league.cfg: no \"ftn_node\" line for board HUB");
  EXPECT_TRUE(
      ParseLeagueConfig(base, LeagueRole::Member).Config);  // the directory transport as before
}

}  // namespace
}  // namespace vorlan::league
