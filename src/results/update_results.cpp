// Rewriting the bulletins after play, and creating bulletin files.
#include "results/update_results.h"

#include <cerrno>

#include "platform/program_end.h"
#include "results/bulletin_file.h"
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
  int err = 0;
  const int n = AttemptWithRetry(cs, [&] { return file.TryCreate(resolved) ? 0 : errno; }, false, err);
  // The tenth attempt ends the call whatever its outcome.
  if (n == 0 || n == kCreateAttempts) platform::EndProgram(0);
}

}  // namespace vorlan
