// The call log: one line per call, appended, whatever way the call ended.
#include "driver/call_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/file_access.h"
#include "platform/files.h"
#include "support/fakes.h"

namespace vorlan::driver {
namespace {

using testing::TempDir;
using testing::TestDoor;

struct CallLogTest : ::testing::Test {
  TempDir dir;
  TestDoor t;
  call::CallState cs{t.console, t.port, t.clock};
  // Two minutes before the clock's time, which is where the "2 min" in the expected lines comes
  // from.
  platform::DateTime started{2026, 12, 22, 9, 58, 10, 0};  // the fake clock stands at 10:00
};

TEST_F(CallLogTest, OneLinePerCallIsAppended) {
  cs.Door.Info.CallerName = "JOHN SMITH";
  AppendCallLog(cs, started, {0, {}, platform::EndReason::Quit, {}});
  // NodeNumber drops the dot, giving node 13; the suffix stays set for the third call too.
  cs.NodeSuffix = ".13";
  cs.LockingOn = true;
  cs.Door.Info.CallerName.clear();  // ended before the drop file was read
  AppendCallLog(cs, started,
                {2, "Runtime error 2: File not found (x)", platform::EndReason::RunTimeError,
                 "vorluser.dat"});
  // The detail "3" leaves no trace in the idle line, while "vorluser.dat" shows in the run-time
  // error's.
  AppendCallLog(cs, started, {0, {}, platform::EndReason::Idle, "3"});
  EXPECT_EQ(dir.Read("vorlan.log"),
            "2026-12-22 09:58 | node 1 | JOHN SMITH | quit | 2 min\r\n"
            "2026-12-22 09:58 | node 13 | - | run-time error 2 vorluser.dat | 2 min\r\n"
            "2026-12-22 09:58 | node 13 | - | idle | 2 min\r\n");
}

TEST_F(CallLogTest, ALogLockedByAnotherNodeIsWaitedForThenLeftOut) {
  dir.Write("vorlan.log", "earlier\r\n");
  // The 9 locked below is the file's whole size: seven letters plus CR and LF.
  platform::RecordFile other = platform::RecordFile::Open(dir.path() + "/vorlan.log", 1);
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 9), platform::LockResult::Granted);
  cs.LockingOn = true;
  AppendCallLog(cs, started, {0, {}, platform::EndReason::Quit, {}});
  EXPECT_EQ(dir.Read("vorlan.log"), "earlier\r\n");
  // Delays fall between attempts, so there is one fewer than kLockAttempts: the last refusal is
  // not followed by a wait.
  EXPECT_EQ(t.clock.delays, std::vector<int>(data::kLockAttempts - 1, data::kLockRetryMs));
}

TEST_F(CallLogTest, ALogThatCannotBeWrittenIsLeftOut) {
  std::filesystem::create_directory(dir.path() + "/vorlan.log");  // in the way
  // AppendCallLog is noexcept, so an exception getting out would end the test program before
  // EXPECT_NO_THROW could report it.
  EXPECT_NO_THROW(AppendCallLog(cs, started, {0, {}, platform::EndReason::TimeUsedUp, {}}));
}

}  // namespace
}  // namespace vorlan::driver
