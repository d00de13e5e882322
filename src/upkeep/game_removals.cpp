// Working out the effect of a purge's game removals on the users' lists.
#include "upkeep/game_removals.h"

#include <algorithm>
#include <array>

#include "removal/remove_game.h"

namespace vorlan::upkeep {

GameRemovals::GameRemovals(int32_t games)
    : original_(std::max(games, 0)),
      first_removed_(original_),
      removed_(Index(original_), false),
      tree_(Index(original_) + 1, 0) {
  // Every game is there: node i covers the (i & -i) positions ending at i.
  for (int32_t i = 1; i <= original_; ++i) tree_[Index(i)] = i & -i;
}

int32_t GameRemovals::FirstPositionOf(int32_t n) const {
  // The smallest first position with N games still there before it.
  int32_t at = 0;
  int32_t left = n;
  int32_t step = 1;
  while (step * 2 <= original_) step *= 2;
  for (; step > 0; step /= 2) {
    const int32_t next = at + step;
    if (next <= original_ && tree_[Index(next)] <= left) {
      at = next;
      left -= tree_[Index(next)];
    }
  }
  return at;  // tree positions are 1-based: `at` is the 0-based position sought
}

int32_t GameRemovals::PositionNow(int32_t first_position) const {
  // The games still there among first positions 0 .. first_position - 1.
  int32_t sum = 0;
  for (int32_t i = first_position; i > 0; i -= i & -i) sum += tree_[Index(i)];
  return sum;
}

void GameRemovals::RemoveAt(int32_t n) {
  const int32_t game = FirstPositionOf(n);
  removed_[Index(game)] = true;
  for (int32_t i = game + 1; i <= original_; i += i & -i) --tree_[Index(i)];
  first_removed_ = std::min(first_removed_, game);
  order_.push_back(n);
}

void GameRemovals::ApplyTo(data::UserRecord& user) const {
  if (order_.empty()) return;
  const std::size_t count = data::ListedSlots(user.GameCount);
  auto& slots = user.GameSlots;

  std::array<int32_t, data::kGameSlotCount> games{};
  std::size_t listed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (slots[i] >= 0 && slots[i] < original_) games[listed++] = slots[i];
  }
  std::sort(games.begin(), games.begin() + static_cast<std::ptrdiff_t>(listed));
  if (std::adjacent_find(games.begin(), games.begin() + static_cast<std::ptrdiff_t>(listed)) !=
      games.begin() + static_cast<std::ptrdiff_t>(listed)) {
    for (int32_t n : order_) removal::RemoveGameFromSlots(user, n);
    return;
  }

  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int32_t v = slots[i];
    if (v >= original_) {
      slots[kept++] = v - Removed();
    } else if (v < 0) {
      slots[kept++] = v;
    } else if (!IsRemoved(v)) {
      slots[kept++] = PositionNow(v);
    }
  }
  if (kept == count) return;
  for (std::size_t i = kept; i < count; ++i) slots[i] = -1;
  user.GameCount = static_cast<int16_t>(kept);
}

}  // namespace vorlan::upkeep
