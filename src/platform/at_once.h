// Running a few pieces of work at the same time, for the passes over a big
// record file whose cost is copying it from the page cache.
#pragma once

#include <cstddef>
#include <functional>

namespace vorlan::platform {

// How many pieces are worth running at once on this machine, at most `most`.
std::size_t PiecesAtOnce(std::size_t most);

// Runs piece(0) .. piece(n - 1) at the same time: each but the first on a
// thread of its own, the first on the calling thread, and returns once all
// have ended. The threads take no signals: the calling thread gets them, as
// before. An exception that a piece throws (a run-time error, an end of the
// program) is thrown again here, that of the lowest-numbered piece.
void RunAtOnce(std::size_t n, const std::function<void(std::size_t)>& piece);

}  // namespace vorlan::platform
