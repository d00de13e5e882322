// Composing the door's command line and writing the batch file that starts
// the door. The command line is "VORLAN" and up to three words, in this
// order: %1NODE (a multi-node RyBBS board, whose node number comes as the
// batch file's first parameter) or NODE, FOSSIL (the driver stays active)
// or FOSSILU (it is released at the end), and another configuration file's
// name.
#pragma once

#include <string>

#include "setup/local_screen.h"
#include "setup/setup_menus.h"

namespace vorlan::setup {

// The batch-file menu. The command line lives while it runs, so a batch
// file can be made only after the line has been composed in this visit.
void BatchMenu(LocalScreen& screen, MenuTable& table);

// Asks the questions and composes the command line afresh.
void BuildCommandLine(LocalScreen& screen, std::string& command_line);

// Asks for a file name and writes the batch file line by line: typed lines
// as typed, or the command line.
void WriteBatchFile(LocalScreen& screen, const std::string& command_line);

}  // namespace vorlan::setup
