/*
 * Checks RunAtOnce by what its pieces leave behind: run counts, thread identity, signal masks and
 * the exception that comes out. Each piece writes to its own slot or to an atomic, and the results
 * are read only after the call has joined its threads, so no lock is needed.
 */
#include "platform/at_once.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vorlan::platform {
namespace {

TEST(RunAtOnceTest, EveryPieceRunsOnceTheFirstHereTheOthersWithoutSignals) {
  const std::size_t n = 4;
  std::vector<int> runs(n, 0);
  // One byte each (not std::vector<bool>, whose bits share words).
  std::vector<char> here(n, 0);
  std::vector<char> masked(n, 0);
  const std::thread::id caller = std::this_thread::get_id();
  RunAtOnce(n, [&](std::size_t i) {
    ++runs[i];
    here[i] = std::this_thread::get_id() == caller;
    sigset_t now;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &now);
    masked[i] = sigismember(&now, SIGTERM) == 1 && sigismember(&now, SIGHUP) == 1;
  });
  EXPECT_EQ(runs, std::vector<int>(n, 1));
  EXPECT_TRUE(here[0]);
  EXPECT_FALSE(masked[0]);
  for (std::size_t i = 1; i < n; ++i) {
    EXPECT_FALSE(here[i]) << i;
    EXPECT_TRUE(masked[i]) << i;
  }
  // The calling thread's own mask is as it was.
  sigset_t after;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGTERM), 0);
}

TEST(RunAtOnceTest, TheLowestPiecesErrorIsThrownOnceAllHaveEnded) {
  std::atomic<int> ended{0};
  try {
    RunAtOnce(3, [&](std::size_t i) {
      ++ended;
      // Pieces 1 and 2 both throw. The stored exceptions are searched from 0 up, so piece 1's
      // comes out even when piece 2 threw first.
      if (i > 0) throw std::runtime_error("piece " + std::to_string(i));
    });
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "piece 1");
  }
  EXPECT_EQ(ended.load(), 3);
}

}  // namespace
}  // namespace vorlan::platform
