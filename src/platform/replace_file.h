// Replacing a text file whole, so that a kill or a full disk leaves either
// the old file or the new one, never a part of either.
#pragma once

#include <string>
#include <vector>

namespace vorlan::platform {

// Writes the lines, each ended by CR LF, to a temporary file beside `path`
// and renames it over `path`, keeping the old file's permissions. A failure
// removes the temporary file, leaves `path` as it was and ends the program
// with a run-time error.
void ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace vorlan::platform
