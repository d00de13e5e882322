// The call's own share of the shared files' waits: who is told of them.
#include "call/call_state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "data/file_access.h"
#include "support/fakes.h"

namespace vorlan::call {
namespace {

// Runs the wait through the teller that the constructor installed, with fakes in place of the
// screen and the port, so the message's whole path is covered.
TEST(CallStateTest, InARemoteCallAWaitIsToldToTheCallerThroughHisDriver) {
  testing::FakeClock clock;
  testing::FakeConsole console{clock};
  testing::FakePort port;
  CallState cs{console, port, clock};
  cs.Door.Info.LocalMode = false;
  cs.Door.Line.UseFossil(true);
  // One refusal and then a grant: the message must appear exactly once. A third attempt would make
  // `at` throw and fail the test.
  std::vector<platform::LockResult> answers = {platform::LockResult::Refused,
                                               platform::LockResult::Granted};
  std::size_t calls = 0;
  WaitForFileAccess(cs.Waits, 3, 0, 10,
                    [&](int, int32_t, int32_t, int) { return answers.at(calls++); });
  EXPECT_EQ(port.sent, "Waiting to access file 33\r\n");
  // The expected vector takes its length from the actual one, so this demands that every recorded
  // flag is true, however many sends there were.
  EXPECT_EQ(port.fossil_flags, std::vector<bool>(port.fossil_flags.size(), true));
  EXPECT_EQ(console.output, "Waiting to access file 33\r\n");
}

}  // namespace
}  // namespace vorlan::call
