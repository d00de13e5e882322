// Finding and opening the shared data files for the bulletins.
#include "removal/shared_files.h"

#include <string>

#include "data/game_record.h"
#include "data/user_record.h"
#include "platform/program_end.h"

namespace vorlan::removal {

platform::RecordFile OpenUserFile() {
  std::string path = platform::FindFile(data::kUserFileName);
  if (path.empty()) platform::RunTimeError(platform::kFileNotFound, data::kUserFileName);
  return platform::RecordFile::Open(path, data::kUserRecordSize);
}

}  // namespace vorlan::removal
