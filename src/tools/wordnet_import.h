// Building a large word-list source from the WordNet 3.0 data files (as
// Debian's wordnet-base installs them under /usr/share/wordnet).
//
// The files read: index.noun, index.verb, index.adj (each lemma and its
// senses, most frequent sense first, as byte offsets into the data file),
// data.noun, data.verb, data.adj (one synset per line; its gloss follows
// " | ") and cntlist.rev (how often each sense was met in the tagged texts:
// "lemma%pos:...  sense-number  count"). Lines of the index and data files
// that begin with a blank are the licence header.
//
// A word is taken when it is a common word (its first sense is not written
// with a capital, which marks a name), made of letters with single spaces
// (WordNet's "_") or hyphens between them, and of the chosen length. Its
// definition is the first gloss of its most frequent sense, cut before the
// first example or second gloss and shortened at a word boundary until the
// guessing turn shows it whole. A lemma that is both a noun and a verb (RUN)
// gives one entry, from the part of speech met most often.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/dictionary_entry.h"

namespace vorlan::tools {

struct WordNetOptions {
  std::size_t Size = 32767;   // words wanted, at most the dictionary's 32,767
  std::size_t MinLength = 4;  // characters of the word, spaces and hyphens counted
  std::size_t MaxLength = 25;
  long MinCount = 0;  // keep only words met at least this often
  bool Hard = false;  // rarer words first (still ones the texts met), not the commonest
};

// One part of speech: the texts of its index and data files.
struct WordNetPart {
  std::string_view Index;
  std::string_view Data;
  char Pos;  // n, v or a, as cntlist.rev's sense keys number them 1, 2, 3 (and 5)
};

// How often each lemma (lower case, "_" between words) was met, per part of
// speech (n, v, a), from the text of cntlist.rev.
std::map<std::string, std::map<char, long>> ReadSenseCounts(std::string_view cntlist);

// The definition made to fit: quotes turned into apostrophes, no full stop at
// the end, cut at a word boundary until the turn shows it whole. Empty when
// nothing of it is left.
std::string FitGloss(std::string_view word, std::string_view gloss);

// The chosen entries, sorted for the dictionary.
std::vector<data::DictionaryEntry> SelectWordNetEntries(const std::vector<WordNetPart>& parts,
                                                        std::string_view cntlist,
                                                        const WordNetOptions& options);

// Reads the files from `dir` and selects; false with the reason when a file
// cannot be read. `progress` is told of each step.
bool ImportWordNet(const std::string& dir, const WordNetOptions& options,
                   const std::function<void(const std::string&)>& progress,
                   std::vector<data::DictionaryEntry>& entries, std::string& error);

}  // namespace vorlan::tools
