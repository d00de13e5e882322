// The dictionary vorlan.wrd and the proposed-words file newword.dat: the
// search for a typed word, the computer's random pick, the rules a typed word
// must keep, and the appending of words callers propose.
//
// The dictionary is never loaded into memory. Every probe of the search
// opens the file, locks it whole when several nodes share it, reads one
// record and closes it again, so a large dictionary costs at most fifteen
// reads and no memory.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "call/call_state.h"
#include "data/dictionary_entry.h"
#include "platform/clock.h"

namespace vorlan::game {

inline constexpr const char* kDictionaryFileName = "vorlan.wrd";
inline constexpr const char* kNewWordFileName = "newword.dat";

// True when the upper case of `ch` is a letter A-Z, or `ch` is a space or a hyphen.
bool IsWordChar(char ch);

// The rule for a typed word, judged on its first 25 characters: empty, or at
// least two characters of letters, with spaces and hyphens only inside.
bool IsValidWord(std::string_view text);

// Binary search of the records `low`..`high` of the dictionary at `dictionary_file`
// for `key`.Word (byte order, a prefix before the longer word). Answers its
// record number and the record as the search read it, or nothing when it is
// not there.
struct FoundWord {
  int32_t Record = 0;
  data::DictionaryEntry Entry;
};
std::optional<FoundWord> FindWord(call::CallState& cs, const data::DictionaryEntry& key,
                                  const std::string& dictionary_file, int32_t low, int32_t high);

// The generator behind the computer's picks, reseeded from the time of day
// only where the game says so.
std::mt19937& PickGenerator();
void ReseedPicks(platform::Clock& clock);

// Reads a record chosen uniformly at random from the dictionary (found in the
// current directory or along PATH) into `slot`, without a lock. Answers false,
// leaving `slot` alone, when there is no dictionary or it holds no record.
bool PickRandomWord(data::DictionaryEntry& slot);

// True when the dictionary (found in the current directory or along PATH)
// holds at least one word.
bool DictionaryHasWords();

// The message for a computer pick that found no word to pick.
inline constexpr const char* kNoWordsMessage =
    "The dictionary has no words yet. Please tell the sysop.";

// Appends `slot` to newword.dat (found in the current directory or along PATH;
// created in the current directory when it is nowhere), under a lock of the
// whole file when several nodes share it.
void AppendNewWord(call::CallState& cs, const data::DictionaryEntry& slot);

}  // namespace vorlan::game
