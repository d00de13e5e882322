// The sysop's word list: the readable source from which vorlan.wrd is built.
//
// The source is a text file with one entry per line, "WORD|definition".
// Blank lines and lines starting with '#' are ignored; lines may end in LF or
// CR LF. The word is split from the definition at the first '|', so a
// definition may itself hold a '|'. Spaces and tabs around the definition are
// dropped; the word is taken exactly as written.
//
// The dictionary is searched by a binary search on the raw bytes of Word, so
// the built file must be sorted the same way (SortWordList) and must not hold
// a word twice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/dictionary_entry.h"

namespace vorlan::tools {

inline constexpr std::size_t kMinWordLength = 2;
// Record numbers of vorlan.wrd are signed 16-bit values.
inline constexpr std::size_t kMaxDictionaryWords = 32767;

// One entry that cannot go into the dictionary: its 1-based line number in the
// source and why.
struct WordListProblem {
  int Line = 0;
  std::string Reason;
  bool operator==(const WordListProblem&) const = default;
};

struct WordList {
  std::vector<data::DictionaryEntry> Entries;  // in source order
  std::vector<WordListProblem> Problems;       // in line order; empty when all is well
  // Entries that can be stored but will not show as meant; they do not stop a build.
  std::vector<WordListProblem> Warnings;
};

// True when the guessing turn shows the whole definition of `word`.
bool DefinitionFits(std::string_view word, std::string_view definition);

// Why a storable definition will not show as meant (the turn cannot show it
// whole; it ends in a full stop or holds a double quote, both of which the
// door adds itself), or an empty text when it will.
std::string DefinitionWarning(std::string_view word, std::string_view definition);

// `s` without the spaces and tabs at either end.
std::string_view Trim(std::string_view s);

// Why `word` is not a valid dictionary word, or an empty text when it is.
// A word is 2 to 25 characters of upper-case A-Z, with single spaces or
// hyphens between letters (ICE CREAM, X-RAY).
std::string CheckWord(std::string_view word);

// Why `definition` cannot be stored, or an empty text when it can: it must
// hold 1 to 255 characters and no control characters.
std::string CheckDefinition(std::string_view definition);

// Reads a whole source text, checking every entry and looking for words that
// appear twice.
WordList ParseWordList(std::string_view text);

// Sorts entries ascending by Word, byte by byte, a prefix before the longer
// word: the order the game's dictionary search expects.
void SortWordList(std::vector<data::DictionaryEntry>& entries);

// The dictionary file's contents: the entries as consecutive records.
std::vector<uint8_t> EncodeWordFile(const std::vector<data::DictionaryEntry>& entries);

}  // namespace vorlan::tools
