// The top-ten bulletin TOPTEN.BUL: the ten users with the most points, with
// their wins and the numbers of the games they are in.
//
// The ten slots are kept in ascending order of points (slot 1 the lowest)
// and start blank, each blank counting as a user with 0 points. A user read
// from the file replaces slot 1 when he has at least its points, and the
// slots are sorted again by a selection sort. That rule, not a plain "best
// ten", decides who is listed, and the bulletin shows its consequences:
//   - every user above the tenth-highest total is listed;
//   - a user with 0 points displaces a blank and is displaced by the very
//     next user read, so he is listed only as the last record of the file,
//     and then below the blank rows;
//   - among users tied with the lowest total, the one placed last sits in
//     slot 1 and is the next to go;
//   - a user with negative points never enters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "call/call_state.h"

namespace vorlan::bulletins {

inline constexpr int16_t kTopTenSlots = 10;
inline constexpr const char* kTopTenFileName = "TOPTEN.BUL";

// Rewrites TOPTEN.BUL in the current directory from vorluser.dat, taking the
// caller's own row from CurrentUser (which may be ahead of the file). The
// user file stays locked, when locking is on, until the bulletin is complete.
void WriteTopTen(call::CallState& cs);

// Selection sorts of the first `count` elements, ascending (by TotalPoints for
// the users); whole records are exchanged.
void SortByPoints(std::span<data::UserRecord> slots, int16_t count);
void SortGameSlots(std::span<int32_t> slots, int16_t count);

// The table of TOPTEN.BUL, whose layout LEAGTOP.BUL shares: a border line,
// and a row of name, points, wins and game list. `games` is the list with its
// colour sequences and `gamesShown` its width without them; the column is
// padded to its width. Only the first kTopTenNameShown letters of the name
// are shown.
inline constexpr std::size_t kTopTenNameShown = 16;
std::string TopTenBorder(char left, char join, char right);
std::string TopTenRow(std::string_view name, int64_t points, int64_t wins, std::string_view games,
                      std::size_t games_shown);

}  // namespace vorlan::bulletins
