// The names of the files the door itself reads or writes, for the files it
// names after a caller: a caller chooses his name at the board, and the
// counter file or games file made from it must never be one of these.
#pragma once

#include <string>
#include <string_view>

namespace vorlan::data {

// True for a name (without directory) that the door reads or writes, in any
// letter case: the data files, the dictionary and proposed words, the
// configuration (any .CFG), the drop files, the bulletins, the pictures, the
// help file, the log and the intent record.
bool IsDoorFileName(std::string_view name);

// The ASCII letters and digits of a text, in order (the files named after a
// caller are made of them).
std::string LettersAndDigits(std::string_view s);

// A name made from a caller's letters, kept clear of the door's own names:
// one that is a door file's gets "_" for its first character, and, where
// that is still one (any .CFG), for the first of its extension too.
std::string ClearOfDoorFiles(std::string name);

}  // namespace vorlan::data
