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
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  std::vector<std::string> words{VORLAN_E2E_DOOR};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(inst.Dir().c_str()) != 0) ::_exit(126);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  Ran ran;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) {
    ran.out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

GameRecord Game(const std::string& one, const std::string& two) {
  GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  g.WordForTwo = {"ZEBRA", "A striped horse"};
  return g;
}

UserRecord Member(const std::string& name, std::vector<int32_t> games) {
  UserRecord u;
  u.UserName = name;
  for (std::size_t i = 0; i < games.size(); ++i) u.GameSlots[i] = games[i];
  u.GameCount = static_cast<int16_t>(games.size());
  return u;
}

TEST(CheckCommand, FindsRepairsAndThenReportsClean) {
  Installation inst;
  // BOB's list half renumbered, a game CAL's list lost, and a torn tail.
  inst.WriteFile("vorlstat.dat",
                 Bytes(std::vector<GameRecord>{Game("ANN", "BOB"), Game("BOB", "CAL")}));
  inst.WriteFile("vorluser.dat",
                 Bytes(std::vector<UserRecord>{Member("ANN", {0}), Member("BOB", {0, -1}),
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

}  // namespace
}  // namespace vorlan::e2e
