// Finding and opening the shared data files for the bulletins.
#include "results/shared_files.h"

#include <string>

#include "data/game_record.h"
#include "data/user_record.h"
#include "data/shared_record_file.h"
#include "platform/program_end.h"

namespace vorlan {

// Locates the user and game files by name and opens each with its fixed record size; the pass over
// the users reads, decodes and visits one record at a time.
platform::RecordFile OpenUserFile() {
  std::string path = platform::FindFile(kUserFileName);
  if (path.empty()) platform::RunTimeError(platform::kFileNotFound, kUserFileName);
  return platform::RecordFile::Open(path, kUserRecordSize);
}

void PassOverUsers(CallState& cs, const std::function<UserPass(UserRecord&)>& visit) {
  SharedRecordFile users(cs, OpenUserFile());
  const int32_t count = users.RecordCount();
  UserBytes bytes{};
  for (int32_t n = 0; n < count; ++n) {
    users.ReadRecord(n, bytes.data());
    UserRecord user = DecodeUserRecord(bytes.data());
    const UserPass next = visit(user);
    // The visit works on a decoded copy, so whatever it changed is dropped when it answers Next;
    // only WriteNext and WriteStop put the copy back at position n.
    if (next != UserPass::Next) users.WriteRecord(n, EncodeUserRecord(user).data());
    if (next == UserPass::WriteStop) return;
  }
}

platform::RecordFile OpenGameFile() {
  return platform::RecordFile::OpenOrCreate(platform::FindOrNameHere(kGameFileName), kGameRecordSize);
}

}  // namespace vorlan
