/*
 * Builds small index, data and count texts in WordNet's layout in memory and checks which words
 * are taken from them, in what order and with which definition. An index line points into its data
 * text by byte offset, so a synset has to be added before the line naming it can be written. The
 * fixture's counts decide the tests of choice by frequency, so changing one can change several
 * expected lists. The last test goes through ImportWordNet, with a directory that does not exist.
 */
#include "tools/wordnet_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"
#include "tools/word_list.h"

namespace vorlan::tools {
namespace {

// A data file in WordNet's layout: a licence header of lines starting with
// blanks, then one synset per line that begins with its own byte offset.
struct DataFile {
  std::string text = "  1 This software and database is being provided\n  2 licence text\n";
  // Adds a synset of the given words; returns its offset.
  long Add(const std::vector<std::string>& words, const std::string& gloss, char type = 'n') {
    // Taken before the line is appended, so it is where the line will start, header included: the
    // header is 66 bytes, so the first synset of each data text begins 00000066.
    long offset = static_cast<long>(text.size());
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08ld", offset);
    std::string line = std::string(buf) + " 05 " + type + " ";
    std::snprintf(buf, sizeof buf, "%02zx", words.size());
    line += buf;
    for (const std::string& w : words) line += " " + w + " 0";
    line += " 000 | " + gloss + "  \n";
    text += line;
    return offset;
  }
};

// An index line: lemma, part of speech, synset count, no pointers, sense and
// tagged-sense counts, then the offsets, most frequent sense first.
std::string IndexLine(const std::string& lemma, char pos, const std::vector<long>& offsets) {
  std::string line = lemma + " " + pos + " " + std::to_string(offsets.size()) + " 0 " +
                     std::to_string(offsets.size()) + " 0";
  for (long o : offsets) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " %08ld", o);
    line += buf;
  }
  return line + " \n";
}

struct Fixture {
  DataFile nouns, verbs, adjs;
  std::string noun_index = "  1 licence\n", verb_index = "  1 licence\n",
              adj_index = "  1 licence\n";
  std::string cntlist;

  Fixture() {
    long dog = nouns.Add({"dog", "domestic_dog"},
                         "a member of the genus Canis; \"the dog barked all night\"");
    long dog2 = nouns.Add({"dog", "frump"}, "a dull unattractive unpleasant girl or woman");
    noun_index += IndexLine("dog", 'n', {dog, dog2});
    // The lemma is in lower case in the index; the capital that marks a name shows only in the
    // data line, so the selection has to look there.
    noun_index +=
        IndexLine("paris", 'n', {nouns.Add({"Paris", "City_of_Light"}, "the capital of France")});
    noun_index +=
        IndexLine("ice_cream", 'n', {nouns.Add({"ice_cream", "icecream"}, "frozen dessert")});
    noun_index +=
        IndexLine("cat's-paw", 'n', {nouns.Add({"cat's-paw"}, "a person used by another")});
    noun_index += IndexLine("ox", 'n', {nouns.Add({"ox"}, "an adult castrated bull")});
    noun_index += IndexLine("run", 'n', {nouns.Add({"run"}, "a score in baseball")});
    // Long enough to need cutting, and ending in a parenthesis of which the cut must leave no open
    // half.
    noun_index +=
        IndexLine("ramble", 'n',
                  {nouns.Add({"ramble"},
                             "a walk taken for pleasure through the countryside in the company of "
                             "friends and dogs and other animals of the farm and the wood, with "
                             "stops for food and rest along the way at inns and other places "
                             "that serve the walker (often on Sundays)")});
    // The verbs have their own data text, so this offset is again 66, the same as that of the
    // first noun synset; each index must be read with its own data.
    verb_index += IndexLine("run", 'v', {verbs.Add({"run"}, "move fast by using one's feet", 'v')});
    // The data line carries the marker (a), which the index lemma lacks. No semicolon stands
    // before these quotes, so they are kept as apostrophes and not cut off as an example.
    adj_index += IndexLine("quick", 'a',
                           {adjs.Add({"quick(a)"}, "moving \"fast\" or able to move fast.", 'a')});
    // Each line ends with the sense number and the count. By their commonest sense the words rank
    // dog 42, run 30 as a verb, quick 5, ice_cream 3, ramble 1; the others have no line.
    cntlist =
        "dog%1:05:00:: 1 42\n"
        "dog%1:18:01:: 2 1\n"
        "run%1:04:00:: 3 2\n"
        "run%2:38:00:: 1 30\n"
        "quick%3:00:00:: 1 5\n"
        "ice_cream%1:13:00:: 1 3\n"
        "ramble%1:04:00:: 1 1\n";
  }

  std::vector<data::DictionaryEntry> Select(const WordNetOptions& options = {}) const {
    return SelectWordNetEntries(
        {{noun_index, nouns.text, 'n'}, {verb_index, verbs.text, 'v'}, {adj_index, adjs.text, 'a'}},
        cntlist, options);
  }
};

std::vector<std::string> Words(const std::vector<data::DictionaryEntry>& entries) {
  std::vector<std::string> words;
  for (const data::DictionaryEntry& e : entries) words.push_back(e.Word);
  return words;
}

TEST(WordNetImportTest, CommonWordsWithTheFirstGlossOfTheirCommonestSense) {
  Fixture f;
  const std::vector<data::DictionaryEntry> entries = f.Select();
  // No name (PARIS), no apostrophe (CAT'S-PAW), nothing under 4 characters (OX, RUN).
  ASSERT_EQ(Words(entries), (std::vector<std::string>{"ICE CREAM", "QUICK", "RAMBLE"}));
  EXPECT_EQ(entries[0].Definition, "frozen dessert");
  EXPECT_EQ(entries[1].Definition, "moving 'fast' or able to move fast");  // no quote, no full stop
  EXPECT_TRUE(DefinitionFits(entries[2].Word, entries[2].Definition));
  EXPECT_EQ(DefinitionWarning(entries[2].Word, entries[2].Definition), "");
  // rfind from position 0 can match only at the start, so this asks how the definition begins and
  // does not fix where the cut falls.
  EXPECT_EQ(entries[2].Definition.rfind("a walk taken for pleasure", 0), 0u);
  EXPECT_EQ(entries[2].Definition.find('('), std::string::npos);  // cut parenthesis dropped

  WordNetOptions three;
  three.MinLength = 3;
  const std::vector<data::DictionaryEntry> more = f.Select(three);
  ASSERT_EQ(Words(more), (std::vector<std::string>{"DOG", "ICE CREAM", "QUICK", "RAMBLE", "RUN"}));
  EXPECT_EQ(more[0].Definition, "a member of the genus Canis");
  EXPECT_EQ(more[4].Definition, "move fast by using one's feet");  // met more often as a verb
}

TEST(WordNetImportTest, SizeTakesTheCommonestOrForHardPlayTheRarest) {
  Fixture f;
  WordNetOptions options;
  options.MinLength = 3;
  options.Size = 2;
  EXPECT_EQ(Words(f.Select(options)), (std::vector<std::string>{"DOG", "RUN"}));
  options.Hard = true;
  // The rarest two are RAMBLE with 1 and ICE CREAM with 3, listed by word and not by count.
  EXPECT_EQ(Words(f.Select(options)), (std::vector<std::string>{"ICE CREAM", "RAMBLE"}));
  options.Size = 32767;
  options.Hard = false;
  options.MinCount = 5;
  // The bound is inclusive: QUICK, met exactly 5 times, stays, while ICE CREAM with 3 goes.
  EXPECT_EQ(Words(f.Select(options)), (std::vector<std::string>{"DOG", "QUICK", "RUN"}));
}

TEST(WordNetImportTest, MissingFilesAreNamed) {
  testing::TempDir dir;
  std::vector<data::DictionaryEntry> entries;
  std::string error;
  std::vector<std::string> steps;
  EXPECT_FALSE(ImportWordNet(
      dir.path() + "/none", {}, [&](const std::string& s) { steps.push_back(s); }, entries, error));
  EXPECT_EQ(error, "cannot read " + dir.path() +
                       "/none/index.noun: No such file or directory (is wordnet-base installed?)");
  // One step told means the import stopped at the first file it could not read.
  EXPECT_EQ(steps.size(), 1u);
}

}  // namespace
}  // namespace vorlan::tools
