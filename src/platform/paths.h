// Finding files as the door names them: without regard to letter case, in
// the current directory and along PATH; and the few whole-file operations.
#pragma once

#include <string>
#include <string_view>

namespace vorlan::platform {

// Turns a configured path into one that exists here: a backslash separates
// directories like a slash, and every component is matched without regard to
// ASCII letter case (an exact match wins). Components that match nothing are
// kept as written, so the result also names a file still to be created.
std::string ResolvePath(std::string_view path);

// Looks for a file in the current directory and then in each directory of
// PATH; returns its path, or an empty text when it is nowhere.
std::string FindFile(std::string_view name);

// Where a data file is: the file FindFile finds, else the name as a new
// file would take it in the current directory.
std::string FindOrNameHere(std::string_view name);

bool FileExists(const std::string& path);
// Deletes a file; a failure ends the program with a run-time error.
void EraseFile(const std::string& path);
// Renames a file, copying it when the two names lie on different file systems.
void RenameFile(const std::string& from, const std::string& to);

}  // namespace vorlan::platform
