// The games one purge takes out of the game file, in the order it takes
// them, and what that order does to every number stored in a user's list.
//
// Taking out the game at position N moves every later game down one place,
// and each user's list follows: the first slot holding N goes (the slots
// after it move up, the last used slot becomes -1, GameCount drops by one)
// and every number above N drops by one. Applied one removal at a time to
// every user that is one pass over the user file per game. Here the
// removals are only recorded, and their combined effect on a list is worked
// out in one go from where each game started:
//
//   - a number that names a game (0 <= v < the games at the start, the
//     game's first position) goes when that game has gone, and otherwise
//     becomes the game's position now: v less the games removed before it;
//   - a number past the last game drops by one for every removal, as every
//     removed number was below it; a negative number never changes;
//   - two slots of one list naming the same game are the one case where the
//     slots do not move independently (the second takes over the first one's
//     number when it goes); such a list is worked through one removal at a
//     time, exactly as the single removals would.
//
// A game is known by its first position; positions now are found with a
// Fenwick tree over the games still there.
#pragma once

#include <cstdint>
#include <vector>

#include "data/user_record.h"

namespace vorlan::upkeep {

class GameRemovals {
 public:
  // The game file holds `games` records at the start.
  explicit GameRemovals(int32_t games);

  int32_t Original() const { return original_; }
  // The games in the file now, and how many have been taken out.
  int32_t Count() const { return original_ - Removed(); }
  int32_t Removed() const { return static_cast<int32_t>(order_.size()); }
  // The first position of the first game removed; Original() when none.
  int32_t FirstRemoved() const { return first_removed_; }

  // Takes out the game at position `n` now (0 <= `n` < Count()).
  void RemoveAt(int32_t n);
  bool IsRemoved(int32_t first_position) const { return removed_[Index(first_position)]; }
  // The position now of the game first at `first_position`, which is still there.
  int32_t PositionNow(int32_t first_position) const;

  // Brings a user's list up to date with every removal so far, as the single
  // removals one after another would have left it.
  void ApplyTo(data::UserRecord& user) const;

 private:
  static std::size_t Index(int32_t v) { return static_cast<std::size_t>(v); }
  // The first position of the game at position `n` now.
  int32_t FirstPositionOf(int32_t n) const;

  int32_t original_;
  int32_t first_removed_;
  std::vector<bool> removed_;
  std::vector<int32_t> tree_;   // Fenwick tree of the games still there
  std::vector<int32_t> order_;  // the position each removal was made at
};

}  // namespace vorlan::upkeep
