// Whole-file reads and replacements for the dictionary tool.
#pragma once

#include <string>
#include <string_view>

namespace vorlan::tools {

// On failure `why` holds the system's reason ("No such file or directory").
bool ReadWholeFile(const std::string& path, std::string& text, std::string& why);

// Writes the file beside its final name (under a temporary name of its own,
// never through a link) and renames it over the old one, so a door on
// another node reads the old file or the new one, never half of it.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& why);

// True when the two paths name one existing file.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace vorlan::tools
