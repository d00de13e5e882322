// Pieces of work on threads of their own, joined before anything goes on.
#include "platform/at_once.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace vorlan::platform {

std::size_t PiecesAtOnce(std::size_t most) {
  const std::size_t cores = std::thread::hardware_concurrency();
  return std::max<std::size_t>(1, std::min(most, cores));
}

void RunAtOnce(std::size_t n, const std::function<void(std::size_t)>& piece) {
  std::vector<std::exception_ptr> failed(n);
  auto run = [&](std::size_t i) {
    try {
      piece(i);
    } catch (...) {
      failed[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  if (n > 1) {
    // Threads start with the mask of the thread that makes them: every
    // signal blocked, so that the end of a call is still noticed where the
    // program looks for it.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
    try {
      for (std::size_t i = 1; i < n; ++i) threads.emplace_back(run, i);
    } catch (const std::system_error&) {
      // No thread to be had: the pieces left run here, one after another.
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  run(0);
  for (std::size_t i = threads.size() + 1; i < n; ++i) run(i);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : failed) {
    if (e) std::rethrow_exception(e);
  }
}

}  // namespace vorlan::platform
