/*
 * Checks ParseLeagueConfig on texts held in memory, so no league.cfg is needed on disk. A valid
 * member's text is the base that tests extend or alter, and the hub's text is tried without and
 * then with its members. The refused texts stand in a table, each beside a piece of the message it
 * must give.
 */
#include "league/league_config.h"

#include <gtest/gtest.h>

namespace vorlan::league {
namespace {

// Two digits make a byte, so this key reads as 32 bytes of 0xAA.
const std::string kKey(64, 'a');

std::string Member(const std::string& extra = "") {
  return "# a board\nname = Dragon's Lair\nboard = lair\nhub = HUB\nkey = " + kKey +
         "\ninbound = in\noutbound = out\n" + extra;
}

TEST(LeagueConfig, ReadsEveryKeyOfAMember) {
  const auto r = ParseLeagueConfig(Member("RESEND_MINUTES = 90\n"), LeagueRole::Member);
  ASSERT_TRUE(r.Config) << r.Error;
  EXPECT_EQ(r.Config->Name, "Dragon's Lair");
  EXPECT_EQ(r.Config->Board, "LAIR");
  EXPECT_EQ(r.Config->Hub, "HUB");
  EXPECT_EQ(r.Config->Key[0], 0xAA);
  EXPECT_EQ(r.Config->Inbound, "in");
  EXPECT_EQ(r.Config->ResendMinutes, 90);
}

TEST(LeagueConfig, TheHubNeedsItsMembersAndTheirKeys) {
  const std::string hub = "name = Hub\nboard = HUB\nhub = HUB\ninbound = in\noutbound = out\n";
  EXPECT_FALSE(ParseLeagueConfig(hub, LeagueRole::Hub).Config);
  const std::string members = hub + "member = A " + kKey + "\nmember = b " + kKey + "\n";
  const auto r = ParseLeagueConfig(members, LeagueRole::Hub);
  ASSERT_TRUE(r.Config) << r.Error;
  EXPECT_EQ(r.Config->Members.size(), 2u);
  // The file says `b`: ids are stored in capitals, and a lookup must use them.
  EXPECT_TRUE(r.Config->Members.count("B"));
  // The door plays on the hub's board too; a member's toss is not the hub's.
  EXPECT_TRUE(ParseLeagueConfig(members, LeagueRole::Either).Config);
  EXPECT_FALSE(ParseLeagueConfig(members, LeagueRole::Member).Config);
}

struct Refused {
  const char* text;
  const char* error;
};

TEST(LeagueConfig, ABadFileIsRefusedNamingItsLine) {
  const Refused cases[] = {
      {"name = x\nboard = TOOLONGID\n", "line 2: a board id is 1 to 8 letters or digits"},
      {"name = x\nkey = 1234\n", "line 2: the key is 64 hexadecimal digits"},
      {"colour = red\n", "line 1: unknown key \"colour\""},
      {"name = a\nname = b\n", "line 2: \"name\" is given twice"},
      {"just words\n", "line 1: not a key = value line"},
      {"name = \x1b[31mRed\n", "line 1: the league name holds a character it may not"},
      {"name = one two three four five six\n", "line 1: the league name is 1 to 20 characters"},
      {"resend_minutes = 0\n", "line 1: minutes are a number from 1 to 525600"},
      {"name = x\n", "league.cfg: no \"board\" line"},
  };
  // Reading stops at the first bad line, so these texts may lack other required keys. The last has
  // no bad line and is refused for what is missing.
  for (const Refused& c : cases) {
    const auto r = ParseLeagueConfig(c.text, LeagueRole::Member);
    EXPECT_FALSE(r.Config) << c.text;
    EXPECT_NE(r.Error.find(c.error), std::string::npos) << c.text << " gave: " << r.Error;
    // The key is never repeated in a message.
    EXPECT_EQ(r.Error.find("1234"), std::string::npos);
  }
  // `lair` is read as LAIR, so this member would be its own hub.
  EXPECT_FALSE(ParseLeagueConfig(Member("").replace(Member("").find("hub = HUB"), 9, "hub = LAIR"),
                                 LeagueRole::Member)
                   .Config);
}

}  // namespace
}  // namespace vorlan::league
