// Changing one line of an existing text file (a configuration or batch
// file): the file is listed with its lines numbered, and one line is
// replaced, inserted or deleted per visit.
#pragma once

#include <string>
#include <vector>

#include "setup/local_screen.h"

namespace vorlan::setup {

enum class LineChange { Edit, Insert, Delete };

// The lines after one change at a 1-based line number: Edit replaces the
// line, Insert puts the text before it, Delete removes it. Every other line
// is kept exactly as it was.
std::vector<std::string> ChangeLine(const std::vector<std::string>& lines, LineChange change,
                                    std::size_t number, const std::string& text);

// The editor, as the setup menu runs it for one kind of file ("batch" when
// is_batch, else "CFG").
void EditTextFile(LocalScreen& screen, bool is_batch);

}  // namespace vorlan::setup
