// The sysop's review of the words callers proposed (newword.dat): each is
// accepted into the word-list source, edited first, rejected, or left for
// later. Only the decided words leave newword.dat; words a door appends
// while the review runs stay.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "data/dictionary_entry.h"

namespace vorlan::tools {

// The source text with each entry's "WORD|definition" line inserted before the
// first entry line whose word sorts after it (comments and blank lines stay
// where they are). The source's own line end (CR LF or LF) is used.
std::string InsertEntries(std::string_view source, std::vector<data::DictionaryEntry> added);

// Removes from the record file at `path` the first record equal to each of
// `decided`, under a lock on the whole file; the rest keep their order.
// False, with the reason, when the file cannot be rewritten.
bool RemoveDecided(const std::string& path, const std::vector<data::DictionaryEntry>& decided,
                   std::string& error);

// The interactive review: questions on `out`, answers read from `in`, one line
// each. Returns the exit code; errors are written to `err`.
int ReviewNewWords(const std::string& newword_path, const std::string& source_path,
                   std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vorlan::tools
