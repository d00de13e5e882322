// Finding and opening the shared data files for the bulletins.
#include "removal/shared_files.h"

#include <string>

#include "data/game_record.h"
#include "data/user_record.h"
#include "platform/program_end.h"

namespace vorlan {

platform::RecordFile OpenUserFile() {
  std::string path = platform::FindFile(kUserFileName);
  if (path.empty()) platform::RunTimeError(platform::kFileNotFound, kUserFileName);
  return platform::RecordFile::Open(path, kUserRecordSize);
}

}  // namespace vorlan
