// User file access.
#include "data/user_file.h"

namespace vorlan {

// Stand-ins until the user file is read and written.
void FindOrEnrolUser(CallState&) {}
void WriteUserRecord(CallState&) {}
std::string CallerFileNameFor(const std::string& UserName) { return UserName; }

}  // namespace vorlan
