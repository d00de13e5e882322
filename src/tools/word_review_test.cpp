/*
 * Checks the review from its parts up to the whole: merging lines into a source text, removing
 * decided records from a file, then complete sessions. A session is played by feeding the answers
 * from a string stream and checking the printed text, the exit code and both files afterwards. Two
 * helpers turn entries into the raw bytes of a record file and back, so expected contents can be
 * written as plain pairs of word and definition.
 */
#include "tools/word_review.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fakes.h"
#include "tools/text_file.h"
#include "tools/word_list.h"

namespace vorlan::tools {
namespace {

using testing::TempDir;

std::string Records(const std::vector<data::DictionaryEntry>& entries) {
  const std::vector<uint8_t> bytes = EncodeWordFile(entries);
  // Built from iterators, not as a C string, so zero bytes in the records survive.
  return {bytes.begin(), bytes.end()};
}

std::vector<data::DictionaryEntry> ReadRecords(const TempDir& dir, const std::string& name) {
  std::string bytes = dir.Read(name);
  std::vector<data::DictionaryEntry> entries;
  for (std::size_t at = 0; at + data::kDictionaryEntrySize <= bytes.size();
       at += data::kDictionaryEntrySize) {
    entries.push_back(
        data::DecodeDictionaryEntry(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  }
  return entries;
}

TEST(InsertEntriesTest, PlacesEachWordInOrderAndKeepsCommentsAndLineEnds) {
  const std::string source =
      "# animals\r\nBEAR|a big animal\r\n\r\nGOAT|a farm animal\r\nWOLF|a wild dog";
  // The words are given out of order. CAT sorts after BEAR and before GOAT, so it lands below the
  // blank line, directly above GOAT; ZEBRA follows the last line, which first gains its missing CR
  // LF.
  EXPECT_EQ(InsertEntries(source, {{"ZEBRA", "striped"}, {"APE", "a primate"}, {"CAT", "a pet"}}),
            "# animals\r\nAPE|a primate\r\nBEAR|a big animal\r\n\r\nCAT|a pet\r\nGOAT|a farm "
            "animal\r\nWOLF|a wild dog\r\nZEBRA|striped\r\n");
  EXPECT_EQ(InsertEntries("", {{"OX", "strong"}}), "OX|strong\n");
}

TEST(RemoveDecidedTest, RemovesOneRecordForEachDecisionAndKeepsTheRest) {
  TempDir dir;
  // The second ZEBRA was proposed again, after the review had read the file.
  dir.Write(
      "newword.dat",
      Records({{"ZEBRA", "striped"}, {"YAK", "hairy"}, {"MOOSE", "big"}, {"ZEBRA", "striped"}}));
  std::string error;
  ASSERT_TRUE(RemoveDecided("newword.dat", {{"ZEBRA", "striped"}, {"MOOSE", "big"}}, error))
      << error;
  EXPECT_EQ(ReadRecords(dir, "newword.dat"),
            (std::vector<data::DictionaryEntry>{{"YAK", "hairy"}, {"ZEBRA", "striped"}}));
}

TEST(ReviewTest, AcceptEditRejectSkipAndRefusal) {
  TempDir dir;
  dir.Write("words.txt", "# list\nBEAR|a big animal\nWOLF|a wild dog\n");
  dir.Write("newword.dat", Records({{"ZEBRA", "a striped horse"},
                                    {"KAT", "a small pet"},
                                    {"WOLF", "a howling dog"},
                                    {"ASDF", "nonsense"},
                                    {"NEWT", "a small lizard-like animal"}}));
  // One line answers one prompt, so the script depends on the number and order of the questions.
  // An edit takes two more lines after its choice, and a refused accept asks about the same word
  // again.
  std::istringstream in(
      "a\n"            // ZEBRA accepted
      "e\ncat\n\na\n"  // KAT edited to CAT, definition kept, then accepted
      "a\nr\n"         // WOLF is already in the list: refused, then rejected
      "R\n"            // ASDF rejected
      "s\n");          // NEWT left for later
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(ReviewNewWords("newword.dat", "words.txt", in, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("already in the word list"), std::string::npos) << out.str();
  // ZEBRA and CAT are the 2 accepted, WOLF and ASDF the 2 rejected, and NEWT is the 1 left.
  EXPECT_NE(out.str().find("2 accepted into words.txt, 2 rejected, 1 left in newword.dat"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(dir.Read("words.txt"),
            "# list\nBEAR|a big animal\nCAT|a small pet\nWOLF|a wild dog\nZEBRA|a striped horse\n");
  EXPECT_EQ(ReadRecords(dir, "newword.dat"),
            (std::vector<data::DictionaryEntry>{{"NEWT", "a small lizard-like animal"}}));
}

TEST(ReviewTest, EndOfInputLeavesTheUndecidedWordsAndABadSourceIsRefused) {
  TempDir dir;
  dir.Write("words.txt", "BEAR|a big animal\n");
  dir.Write("newword.dat", Records({{"ZEBRA", "a striped horse"}, {"YAK", "hairy"}}));
  // One answer for two words: the input runs out at YAK, which stays undecided, while the
  // rejection of ZEBRA is still carried out.
  std::istringstream in("r\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(ReviewNewWords("newword.dat", "words.txt", in, out, err), 0) << err.str();
  EXPECT_EQ(dir.Read("words.txt"), "BEAR|a big animal\n");
  EXPECT_EQ(ReadRecords(dir, "newword.dat"),
            (std::vector<data::DictionaryEntry>{{"YAK", "hairy"}}));

  dir.Write("bad.txt", "bear|lower case\n");
  std::istringstream none;
  // The lower-case word is a problem in the source, so the review ends before its first question
  // and the empty input is never read.
  EXPECT_EQ(ReviewNewWords("newword.dat", "bad.txt", none, out, err), 1);
  EXPECT_NE(err.str().find("bad.txt:1: the word has a lower-case letter"), std::string::npos);
  EXPECT_EQ(ReadRecords(dir, "newword.dat").size(), 1u);
}

}  // namespace
}  // namespace vorlan::tools
