#include "results/update_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "platform/program_end.h"
#include "results/results_fixture.h"
#include "results/top_ten.h"
#include "results/your_games.h"

namespace vorlan::testing {
namespace {

// The exit code the call ended with, or -1 when it went on.
int EndCode(const std::function<void()>& work) {
  try {
    work();
  } catch (const platform::ProgramEnd& end) {
    return end.Code;
  }
  return -1;
}

// ---- creating a bulletin ----

// A clock whose waits let a missing directory appear during the n-th wait.
class DirectoryAppearsClock : public FakeClock {
 public:
  DirectoryAppearsClock(std::string dir, int at_wait) : dir_(std::move(dir)), at_wait_(at_wait) {}
  void Delay(int ms) override {
    FakeClock::Delay(ms);
    if (static_cast<int>(delays.size()) == at_wait_) std::filesystem::create_directory(dir_);
  }

 private:
  std::string dir_;
  int at_wait_;
};

struct RetryCase {
  const char* what;
  int appears_at_wait;  // 0: there from the start; -1: never
  std::size_t waits;
  bool ends;
};

void PrintTo(const RetryCase& c, std::ostream* os) {
  *os << c.what;
}

class CreateWithRetryTest : public ResultsTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(CreateWithRetryTest, WaitsHalfASecondAfterEachLaterAttempt) {
  const RetryCase& c = GetParam();
  if (c.appears_at_wait == 0) std::filesystem::create_directory("sub");
  DirectoryAppearsClock clock("sub", c.appears_at_wait);
  CallState call(t.console, t.port, clock);
  platform::TextWriter file;
  int code = EndCode([&] { CreateWithRetry(call, file, "sub/x.bul"); });
  EXPECT_EQ(code, c.ends ? 0 : -1);
  EXPECT_EQ(clock.delays, std::vector<int>(c.waits, 500));
  // The tenth attempt ends the call even when it created the file.
  EXPECT_EQ(file.IsOpen(), c.appears_at_wait >= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateWithRetryTest,
    ::testing::Values(RetryCase{"FirstAttemptNeedsNoWait", 0, 0, false},
                      // The directory appears in the wait after attempt 2; attempt 3 succeeds and
                      // is still followed by its wait.
                      RetryCase{"WaitFollowsTheSuccessfulAttempt", 1, 2, false},
                      // Only attempt 10 could succeed, and the tenth always ends the call.
                      RetryCase{"TenthAttemptEndsTheCall", 8, 9, true},
                      RetryCase{"NeverCreatedEndsAfterNineWaits", -1, 9, true}),
    [](const auto& p) { return p.param.what; });

TEST_F(ResultsTest, CreateWithRetryReusesANameThatDiffersInCase) {
  dir.Write("topten.bul", "old");
  platform::TextWriter file;
  CreateWithRetry(cs, file, "TOPTEN.BUL");
  file.WriteLine("new");
  file.Close();
  EXPECT_EQ(dir.Read("topten.bul"), "new\r\n");
  EXPECT_FALSE(dir.Exists("TOPTEN.BUL"));
}

// ---- after a turn ----

class UpdateResultsTest : public ResultsTest {
 protected:
  void SetUp() override {
    GameRecord g;
    g.PlayerOne = "ANNE";
    g.PlayerOneDate = "03/05/93";
    WriteGames({g});
    WriteUsers({User("ANNE", 4, 1, {0})});
  }
};

TEST_F(UpdateResultsTest, RewritesScoreBoardAndTopTenAndShowsNothing) {
  dir.Write("vorlan.sco", "stale");
  UpdateResults(cs, GameRecord{}, 0, false);
  EXPECT_EQ(Lines(dir.Read("vorlan.sco")).size(), 5u);
  EXPECT_EQ(Lines(dir.Read("TOPTEN.BUL")).size(), 14u);
  EXPECT_NE(dir.Read("TOPTEN.BUL").find("ANNE"), std::string::npos);
  EXPECT_EQ(t.console.output, "");
  EXPECT_EQ(t.port.sent, "");
}

TEST_F(UpdateResultsTest, MissingGameFileIsCreatedEmpty) {
  std::filesystem::remove("vorlstat.dat");
  UpdateResults(cs, GameRecord{}, 0, false);
  EXPECT_EQ(dir.Read("vorlstat.dat"), "");
  EXPECT_EQ(Lines(dir.Read("vorlan.sco")).size(), 4u);
}

TEST_F(UpdateResultsTest, MissingUserFileIsARunTimeError) {
  std::filesystem::remove("vorluser.dat");
  EXPECT_EQ(EndCode([&] { UpdateResults(cs, GameRecord{}, 0, false); }), platform::kFileNotFound);
  EXPECT_FALSE(dir.Exists("TOPTEN.BUL"));
}

TEST_F(UpdateResultsTest, FileHeldByAnotherNodeEndsTheCallBeforeItsBulletin) {
  struct Case {
    const char* held;
    std::function<void()> work;
    const char* not_written;
  };
  const Case cases[] = {
      {"vorluser.dat", [&] { WriteTopTen(cs); }, "TOPTEN.BUL"},
      // The game file is locked before the own games file is created.
      {"vorlstat.dat", [&] { WriteYourGames(cs, User("ANNE", 4, 1, {0})); }, "ANNE.SCO"},
      {"vorlstat.dat", [&] { UpdateResults(cs, GameRecord{}, 0, false); }, "TOPTEN.BUL"},
  };
  cs.LockingOn = true;
  for (const auto& c : cases) {
    platform::RecordFile other = platform::RecordFile::Open(c.held, 1);
    ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 1), 0);
    EXPECT_EQ(EndCode(c.work), 0) << c.not_written;
    EXPECT_FALSE(dir.Exists(c.not_written)) << c.not_written;
  }
}

}  // namespace
}  // namespace vorlan::testing
