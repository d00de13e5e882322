// Many callers at once on one board: every node plays the computer and the other nodes' callers
// with random pauses between keys; in the long run some calls are cut off with SIGKILL at random
// moments. Afterwards the data files must be whole, each caller must have exactly one record
// holding the points of the games and turns he completed, the game file and the callers' lists
// must agree, the bulletins must be whole, and no door may have given up on a lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

#include "stress_board.h"

namespace vorlan::stress {
namespace {

uint32_t Seed() {
  if (const char* s = std::getenv("VORLAN_STRESS_SEED")) return static_cast<uint32_t>(std::atol(s));
  return std::random_device{}();
}

void RunBoard(StressPlan plan) {
  plan.seed = Seed();
  Board board(plan);
  const auto reports = board.Run([&plan]() -> std::unique_ptr<CallerScript> {
    if (plan.caller_games) return std::make_unique<MixedGames>(Board::kWord);
    return std::make_unique<ComputerGames>(Board::kWord);
  });
  std::cout << "stress (seed " << plan.seed << "): " << Summary(reports) << std::endl;
  for (const NodeReport& r : reports) {
    for (const auto& fault : r.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(r.give_ups, 0) << r.caller << " gave up on a lock";
  }
  for (const auto& broken : board.CheckFiles(reports)) ADD_FAILURE() << broken;
  if (::testing::Test::HasFailure()) {
    std::cout << "seed " << plan.seed << " (VORLAN_STRESS_SEED repeats it)" << std::endl;
  }
}

TEST(Stress, EightDoorsPlayAtOnce) {
  StressPlan plan;
  plan.caller_games = true;
  plan.doors = 8;
  plan.choices_per_caller = 10;
  plan.max_key_pause = Millis(3);
  RunBoard(plan);
}

TEST(Stress, ThirtyTwoDoorsWithKills) {
  StressPlan plan;
  plan.caller_games = true;
  plan.doors = 32;
  plan.choices_per_caller = 25;
  plan.kill_chance = 0.02;
  plan.run_timeout = Millis(600000);
  RunBoard(plan);
}

}  // namespace
}  // namespace vorlan::stress
