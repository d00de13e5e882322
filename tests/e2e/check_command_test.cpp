// vorlan check and vorlan check --repair as a sysop runs them in the door's directory: plain
// lines on standard output and an exit code that says whether anything was wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"
#include "door_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {
namespace {

using vorlan::testing::Bytes;

struct Ran {
  int code = -1;
  std::string out;
};

// Runs the program with `args` in the installation, standard input on /dev/null.
Ran RunVorlan(const Installation& inst, const std::vector<std::string>& args) {
  auto [out, code] = RunWithoutATerminal(inst, args, true);
  return {code, std::move(out)};
}

data::GameRecord Game(const std::string& one, const std::string& two) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.WordForTwo = {"ZEBRA", "A striped horse"};
  return g;
}

data::UserRecord Member(const std::string& name, std::vector<int32_t> games) {
  data::UserRecord u;
  u.UserName = name;
  for (std::size_t i = 0; i < games.size(); ++i) u.GameSlots[i] = games[i];
  u.GameCount = static_cast<int16_t>(games.size());
  return u;
}

TEST(CheckCommand, FindsRepairsAndThenReportsClean) {
  Installation inst;
  // BOB's list half renumbered, a game CAL's list lost, and a torn tail.
  inst.WriteFile("vorlstat.dat",
                 Bytes(std::vector<data::GameRecord>{Game("ANN", "BOB"), Game("BOB", "CAL")}));
  inst.WriteFile("vorluser.dat",
                 Bytes(std::vector<data::UserRecord>{Member("ANN", {0}), Member("BOB", {0, -1}),
                                                     Member("CAL", {})}) +
                     std::string(10, '\0'));
  const Ran checked = RunVorlan(inst, {"check"});
  EXPECT_EQ(checked.code, 1) << checked.out;
  EXPECT_NE(checked.out.find("vorluser.dat record 2 (BOB): slot 2 names no game (-1)"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("game 2 (BOB v CAL): not in the list of CAL"), std::string::npos);
  EXPECT_NE(checked.out.find("10 bytes after its last whole record"), std::string::npos);

  const Ran repaired = RunVorlan(inst, {"check", "--repair"});
  EXPECT_EQ(repaired.code, 1) << repaired.out;
  EXPECT_NE(repaired.out.find("repaired: "), std::string::npos) << repaired.out;

  const Ran clean = RunVorlan(inst, {"check"});
  EXPECT_EQ(clean.code, 0) << clean.out;
  EXPECT_EQ(clean.out, "the data files are whole and agree\n");

  const Ran wrong = RunVorlan(inst, {"check", "--fix"});
  EXPECT_EQ(wrong.code, 2);
  EXPECT_NE(wrong.out.find("usage: vorlan check [--repair]"), std::string::npos);
}

// Each of the program's commands answers --help with its usage and success, no data files needed.
TEST(Commands, EachAnswersHelpWithItsUsage) {
  Installation inst;
  const struct {
    std::vector<std::string> args;
    const char* usage;
  } cases[] = {
      {{"--help"}, "or: vorlan check|league --help"},
      {{"check", "--help"}, "usage: vorlan check [--repair]"},
      {{"league", "--help"}, "vorlan league status [--hub]"},
  };
  for (const auto& c : cases) {
    const Ran ran = RunVorlan(inst, c.args);
    EXPECT_EQ(ran.code, 0) << c.args.size() << ran.out;
    EXPECT_NE(ran.out.find(c.usage), std::string::npos) << ran.out;
  }
}

}  // namespace
}  // namespace vorlan::e2e
