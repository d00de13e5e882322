// Appending one line to a text file that several nodes share, for records
// that must never disturb a call: every failure is an answer, none ends the
// program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorlan::platform {

// Appends `line` and CR LF to the file at `path`, creating it when missing.
// With `lock` the file is locked whole first, as the shared data files are
// (from byte 0 for its length, none when it is empty); a refused lock is
// tried again up to `attempts` times in all, calling `wait` before each
// retry. Answers false when the line was not written.
bool AppendLine(const std::string& path, std::string_view line, bool lock, int attempts,
                const std::function<void()>& wait);

}  // namespace vorlan::platform
