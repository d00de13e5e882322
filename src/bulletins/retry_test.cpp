// The retry rule of a bulletin file's creation: the waits, the tenth try,
// and the failures no wait can clear.
#include "bulletins/retry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "platform/program_end.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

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
  call::CallState call(t.console, t.port, clock);
  platform::TextWriter file;
  int code = EndCode([&] { bulletins::CreateWithRetry(call, file, "sub/x.bul"); });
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
  bulletins::CreateWithRetry(cs, file, "TOPTEN.BUL");
  file.WriteLine("new");
  file.Close();
  EXPECT_EQ(dir.Read("topten.bul"), "new\r\n");
  EXPECT_FALSE(dir.Exists("TOPTEN.BUL"));
}

// Out of descriptors (a board's tight RLIMIT_NOFILE): reported at once, with no half-second
// waits that would hold the caller at the title screen.
TEST_F(ResultsTest, NoDescriptorOrMemoryLeftIsGivenUpAtOnce) {
  for (const int err : {EMFILE, ENFILE, ENOMEM}) {
    int tries = 0;
    const bulletins::Attempts a = bulletins::AttemptWithRetry(
        cs, [&] { return ++tries, err; }, true);
    EXPECT_EQ(a.Succeeded, 0);
    EXPECT_EQ(tries, 1) << err;
    EXPECT_EQ(a.Error, err);
  }
  EXPECT_TRUE(t.clock.delays.empty());
}

}  // namespace
}  // namespace vorlan::testing
