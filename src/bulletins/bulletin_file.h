// Writing a bulletin file: the top ten, the scoreboard, a caller's games
// file, the winners. The bulletins are drawn from the user and game files,
// which are what counts; so a bulletin that cannot be written never ends the
// call. One line on the local screen names the file and why, the old bulletin
// stays as it was, and the call goes on.
#pragma once

#include <string>
#include <string_view>

#include "call/call_state.h"
#include "platform/files.h"

namespace vorlan::bulletins {

// Writes `text` as the bulletin `path` (in the current directory unless the
// path says otherwise; a name that differs only in letter case is reused),
// and puts it in place of the old one whole. The creation and the
// putting in place each follow CreateWithRetry's rule (a half-second wait
// after each attempt but the first, ten at most), except that a failure no
// wait can clear (a full disk, a read-only file or file system, a directory
// of that name) is given up at once. Answers whether the bulletin was written.
bool WriteBulletin(call::CallState& cs, const std::string& path, std::string_view text);

// The line on the local screen for a bulletin that could not be written.
void ReportNotWritten(call::CallState& cs, const std::string& path, int err);

}  // namespace vorlan::bulletins
