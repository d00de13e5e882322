// The retry rule every bulletin file's creation shares: a busy file is
// tried again after a half-second wait, ten tries at most.
#pragma once

#include <functional>
#include <string>

#include "call/call_state.h"
#include "platform/files.h"

namespace vorlan::bulletins {

inline constexpr int kCreateAttempts = 10;
inline constexpr int kCreateRetryMs = 500;

// Tries `attempt` (answering 0 when done, else the errno of its failure)
// under CreateWithRetry's rule: each try after the first is followed by a
// half-second wait, ten tries at most. With `give_up_at_once`, a failure no
// wait can clear ends the tries at once.
struct Attempts {
  int Succeeded = 0;  // the number of the try that succeeded, 0 when none did
  int Error = 0;      // the last failure's errno
};
Attempts AttemptWithRetry(call::CallState& cs, const std::function<int()>& attempt,
                          bool give_up_at_once);

// Creates a text file anew for writing, in the current directory unless the
// path says otherwise (an existing file whose name differs only in letter
// case is reused). A busy file is tried again: each attempt after the first
// is followed by a half-second wait, and the tenth attempt ends the call
// (exit code 0) whatever its outcome, so nine attempts count.
void CreateWithRetry(call::CallState& cs, platform::TextWriter& file, const std::string& path);

}  // namespace vorlan::bulletins
