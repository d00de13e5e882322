// Rewriting the bulletins after play, and creating bulletin files.
#include "results/update_results.h"

#include "platform/program_end.h"
#include "results/shared_files.h"
#include "results/top_ten.h"
#include "results/your_games.h"

namespace vorlan {

void UpdateResults(CallState& cs, const GameRecord&, int32_t, bool) {
  platform::RecordFile GameFile = OpenGameFile();
  WriteScoreBoard(cs, GameFile);
  WriteTopTen(cs);
}

void CreateWithRetry(CallState& cs, platform::TextWriter& file, const std::string& path) {
  const std::string resolved = platform::ResolvePath(path);
  int attempts = 0;
  bool created = false;
  do {
    created = file.TryCreate(resolved);
    ++attempts;
    // The wait follows the attempt, even a successful one.
    if (attempts > 1) cs.Door.Clock.Delay(kCreateRetryMs);
    if (attempts >= kCreateAttempts) platform::EndProgram(platform::EndReason::LockGaveUp, resolved);
  } while (!created);
}

}  // namespace vorlan
