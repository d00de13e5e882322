// The drop-file kinds the door reads, told by the file's name, and the
// reader each kind is read with.
#pragma once

#include <string>

#include "doorkit/door_info.h"
#include "platform/files.h"

namespace vorlan::doorkit {

enum class DropKind { None, CurrUser, DorInfo, DoorSys, Door32Sys };

// Line 1 of vorlan.cfg (upper-cased) names its kind anywhere in the path.
DropKind KindOfLine(const std::string& path);

// A path given with --drop-file is told by its own name only, so a directory
// such as /bbs/node1/ or /bbs/curruser/ never decides.
DropKind KindOfName(const std::string& path);

// Reads `file` into `info` with the reader of `kind`; None reads nothing.
void ReadDropFile(DropKind kind, DoorInfo& info, platform::TextReader& file);

}  // namespace vorlan::doorkit
