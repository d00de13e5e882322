// Directories named by the sysop: whether one exists and may be entered.
#pragma once

#include <string>

namespace vorlan::platform {

// True when the path (resolved as ResolvePath does: either slash, any
// letter case) names a directory the program could change into. An empty
// path is the current directory.
bool IsEnterableDirectory(const std::string& path);

}  // namespace vorlan::platform
