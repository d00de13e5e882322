// Files handed to a mailer through its outbound and inbound directories:
// written whole and synced before they are named, flagged busy
// by exclusive creation, listed without following links. Every failure is
// an answer with the reason, never the end of the program: the caller
// decides what a failed hand-over means. Unlike the league's own spool
// files (spool_files.h), these are shared with a mailer that may run as
// another user of the group, so they take group modes, and what comes from
// the mailer's side is never reached through a symbolic link.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlan::platform {

// Creates `path` and any missing parents (mode 0770 less the umask for the
// ones made here: the mailer may run as another user of the group);
// answers an error text, empty on success.
std::string MakeOutboundDirectories(const std::string& path);

// The absolute, link-free form of an existing directory, or empty.
std::string AbsoluteDirectory(const std::string& path);

// Writes `bytes` to a temporary file beside `path` (mode 0640: the mailer's
// group reads it), syncs it, links it to `path` unless something is there
// already, and syncs the directory, so a kill leaves the whole file or none.
// Answers an error text, empty on success; `taken` is set (with no error)
// when `path` exists.
std::string WriteNewFileSynced(const std::string& path, std::string_view bytes, bool& taken);

// Appends `text` to `path` (created 0660 when missing, for the mailer's
// group to change; a link is refused)
// with one write, and syncs it. Answers an error text, empty on success.
std::string AppendSynced(const std::string& path, std::string_view text);

// Reads a regular file of at most `limit` bytes; nothing when it is
// missing, not a regular file, unreadable or larger.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit);

// Whether anything (a file, a link, a directory) is at `path`.
bool PathExists(const std::string& path);

enum class BusyFlag { kTaken, kHeldByOther, kFailed };

// Takes the busy flag at `path` by creating it exclusively, this process's
// id inside, as mailers do for the flow files of one address.
BusyFlag TakeBusyFlag(const std::string& path);
void ReleaseBusyFlag(const std::string& path);

// The names of the regular files (not links, not directories) directly in
// `dir`, sorted; nothing when `dir` cannot be read.
std::vector<std::string> ListPlainFiles(const std::string& dir);

}  // namespace vorlan::platform
