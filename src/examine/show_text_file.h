// Showing a text file to the caller, twenty lines at a time: the bulletins
// of the examine-scores menu and the help file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "call/call_state.h"

namespace vorlan::examine {

inline constexpr std::size_t kShownLineCapacity = 255;
inline constexpr int kLinesBetweenPauses = 20;
inline constexpr int32_t kTextBlockBytes = 128;
// What the lines of one file may take in memory; a longer file is shown as
// far as they reach, without a message. The door never holds more than this,
// however large a bulletin a sysop drops into the directory.
inline constexpr std::size_t kShownTextBudget = 32u << 20;

// Shows `file_name`, found in the current directory only (or in the directory
// the name carries; PATH is not searched). A file that is missing or holds
// less than one 128-byte block gives `not_found_message` instead. The file is
// read whole before the first line is sent, under a lock of the whole file
// with LockingOn; then every 20 lines the pause prompt is shown unless a
// continue answer is waiting, and an S answer ends the display.
void ShowTextFile(call::CallState& cs, const std::string& file_name,
                  const std::string& not_found_message);

// The lines of the text file open on `handle` (named `path` in errors):
// lines end at CR LF, a lone CR or a lone LF, the byte 1Ah ends the text, a
// line keeps its first 255 characters. Reading stops when the lines would
// take more than `budget` bytes, or when memory runs out.
std::vector<std::string> ReadShownLines(int handle, const std::string& path,
                                        std::size_t budget = kShownTextBudget);

}  // namespace vorlan::examine
