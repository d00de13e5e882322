// The timed lock wait against a second open file, as another node holds it.
#include "platform/locks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/program_end.h"
#include "platform/record_file.h"
#include "support/fakes.h"

namespace vorlan::platform {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

class LockWaitTest : public ::testing::Test {
 protected:
  LockWaitTest() {
    dir.Write("shared.dat", std::string(30, 'x'));
    other = RecordFile::Open("shared.dat", 10);
    mine = RecordFile::Open("shared.dat", 10);
    EXPECT_EQ(LockRegion(other.Handle(), 0, 30), LockResult::Granted);
  }
  // Milliseconds LockRegionWithin took, its answer in `answer`.
  long TimedWait(int timeout_ms, LockResult& answer) {
    const auto start = Steady::now();
    answer = LockRegionWithin(mine.Handle(), 0, 30, timeout_ms);
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
  }
  vorlan::testing::TempDir dir;
  RecordFile other;
  RecordFile mine;
};

TEST_F(LockWaitTest, ALockFreedDuringTheWaitIsTakenThenNotAtTheTimeout) {
  std::thread holder([&] {
    std::this_thread::sleep_for(100ms);
    UnlockRegion(other.Handle(), 0, 30);
  });
  LockResult answer = LockResult::Unsupported;
  const long took = TimedWait(20000, answer);
  holder.join();
  EXPECT_EQ(answer, LockResult::Granted);
  EXPECT_LT(took, 10000);
  EXPECT_EQ(LockRegion(other.Handle(), 0, 30), LockResult::Refused);  // it is ours now
}

TEST_F(LockWaitTest, ALockHeldThroughoutIsRefusedOnceTheWholeTimeHasPassed) {
  LockResult answer = LockResult::Unsupported;
  const long took = TimedWait(200, answer);
  EXPECT_EQ(answer, LockResult::Refused);
  EXPECT_GE(took, 200);
  EXPECT_EQ(LockRegionWithin(mine.Handle(), 0, 30, 0), LockResult::Refused);  // no wait: one try
  // The waits held nothing: the holder can still take more of the file.
  EXPECT_EQ(LockRegion(other.Handle(), 0, 1000), LockResult::Granted);
}

TEST_F(LockWaitTest, ATerminationSignalEndsTheWaitAndTheCall) {
  InstallSignalHandlers();
  std::thread hangup([] {
    std::this_thread::sleep_for(100ms);
    ::kill(::getpid(), SIGHUP);
  });
  const auto start = Steady::now();
  EXPECT_THROW(LockRegionWithin(mine.Handle(), 0, 30, 20000), ProgramEnd);
  hangup.join();
  EXPECT_LT(Steady::now() - start, 10s);
}

}  // namespace
}  // namespace vorlan::platform
