// Tests of the word-list checks, the dictionary order and the shipped list.
#include "tools/word_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorlan::tools {
namespace {

TEST(WordListTest, ReportsEveryBadLineWithItsNumberAndReason) {
  struct Case {
    std::string line;
    std::string reason;  // a part of the expected reason
  };
  const std::vector<Case> cases = {
      {"NO BAR HERE", "no '|'"},
      {"|a definition without a word", "the word is empty"},
      {"A|a single letter", "shorter than 2"},
      {std::string(26, 'W') + "|one letter too long", "longer than 25 characters (26)"},
      {"apple|a fruit", "lower-case letter 'a'"},
      {"R2D2|a robot", "character '2'"},
      {"IT'S|a contraction", "character '''"},
      {"TAB\tBED|a tab inside the word", "byte 0x09"},
      {"-AB|leading hyphen", "starts with '-'"},
      {"AB |trailing space", "ends with ' '"},
      {"ICE  CREAM|two spaces", "two spaces or hyphens in a row"},
      {"X- RAY|hyphen then space", "two spaces or hyphens in a row"},
      {"EMPTY|   ", "the definition is empty"},
      {"LONG|" + std::string(256, 'x'), "longer than 255 characters (256)"},
      {"BELL|rings\x07", "control character byte 0x07"},
      {"CAT|a second cat", "the word CAT is already on line 3"},
  };
  // Lines 1 to 3 are a comment, a blank line and a good entry; each bad line
  // follows a good one, so the numbering must count every kind of line.
  std::string text = "# a comment\r\n\r\nCAT|a small pet\r\n";
  std::vector<WordListProblem> expected_lines;
  int line = 3;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    text += cases[i].line + (i % 2 == 0 ? "\r\n" : "\n");
    expected_lines.push_back({++line, cases[i].reason});
    text += "GOOD" + std::string(1, static_cast<char>('A' + i)) + "|fine\n";
    ++line;
  }

  const WordList list = ParseWordList(text);
  ASSERT_EQ(list.Problems.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(list.Problems[i].Line, expected_lines[i].Line);
    EXPECT_NE(list.Problems[i].Reason.find(expected_lines[i].Reason), std::string::npos)
        << list.Problems[i].Reason;
  }
  EXPECT_EQ(list.Entries.size(), cases.size() + 1);  // CAT and every GOOD line
}

TEST(WordListTest, AcceptsEntriesAtTheLimits) {
  const std::string word25(25, 'Z');
  const std::string def255(255, 'd');
  const std::string text =
      "\xEF\xBB\xBF# written by a DOS editor\r\n"
      "AB|the shortest word\r\n"
      "   \t\r\n"
      "X-RAY|a picture of bones\n"
      "ICE CREAM|  a cold treat | with a bar inside  \n" +
      word25 + "|" + def255 + "\n" +
      "# the last line has no line end\n"
      "OX|a strong farm animal";
  const WordList list = ParseWordList(text);
  EXPECT_TRUE(list.Problems.empty());
  const std::vector<data::DictionaryEntry> expected = {
      {"AB", "the shortest word"},
      {"X-RAY", "a picture of bones"},
      {"ICE CREAM", "a cold treat | with a bar inside"},
      {word25, def255},
      {"OX", "a strong farm animal"},
  };
  EXPECT_EQ(list.Entries, expected);
}

TEST(WordListTest, SortsByteByByteWithAPrefixFirst) {
  std::vector<data::DictionaryEntry> entries = {
      {"ICEBERG", "b"}, {"ICE-AXE", "a"}, {"ICE", "i"}, {"APPLE", "p"}, {"ICE CREAM", "c"},
  };
  SortWordList(entries);
  std::vector<std::string> words;
  for (const data::DictionaryEntry& e : entries) words.push_back(e.Word);
  // Space (20h) sorts before hyphen (2Dh), and both before the letters.
  EXPECT_EQ(words, (std::vector<std::string>{"APPLE", "ICE", "ICE CREAM", "ICE-AXE", "ICEBERG"}));

  const std::vector<uint8_t> bytes = EncodeWordFile(entries);
  ASSERT_EQ(bytes.size(), entries.size() * data::kDictionaryEntrySize);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(data::DecodeDictionaryEntry(bytes.data() + i * data::kDictionaryEntrySize),
              entries[i]);
  }
}

TEST(WordListTest, WarnsOfDefinitionsThatWillNotShowAsMeant) {
  // "The definition of WORD is \"...\"" wraps into lines of 39 columns, seven at most.
  struct Case {
    std::string word;
    std::string definition;
    std::string warning;  // a part of the expected warning; empty for none
  } cases[] = {
      {"CAT", "a small pet", ""},
      {"CAT", "Dr", ""},
      {"CAT", "a small pet.", "ends in a full stop"},
      {"CAT", "a \"small\" pet", "holds a double quote"},
      {"HIPPOPOTAMUS", std::string(60, 'w') + " " + std::string(200, 'v'), "too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    const std::string warning = DefinitionWarning(c.word, c.definition);
    if (c.warning.empty()) {
      EXPECT_EQ(warning, "");
    } else {
      EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
    }
  }
  const WordList list = ParseWordList("CAT|a pet.\nDOG|a pet\n");
  EXPECT_TRUE(list.Problems.empty());
  EXPECT_EQ(list.Entries.size(), 2u);  // a warning does not keep an entry out
  ASSERT_EQ(list.Warnings.size(), 1u);
  EXPECT_EQ(list.Warnings[0].Line, 1);
}

TEST(WordListTest, ShippedWordListIsClean) {
  std::ifstream in(std::string(VORLAN_SOURCE_DIR) + "/share/words.txt", std::ios::binary);
  ASSERT_TRUE(in) << "share/words.txt not found";
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  const WordList list = ParseWordList(text);
  for (const WordListProblem& p : list.Problems) {
    ADD_FAILURE() << "words.txt:" << p.Line << ": " << p.Reason;
  }
  EXPECT_GE(list.Entries.size(), 1500u);
  for (const data::DictionaryEntry& e : list.Entries) {
    SCOPED_TRACE(e.Word);
    // The game shows the definition in double quotes, adds the full stop
    // itself and has seven lines of 39 columns for it.
    EXPECT_NE(e.Definition.back(), '.');
    EXPECT_EQ(e.Definition.find('"'), std::string::npos);
    EXPECT_LE(e.Definition.size(), 140u);
    for (const char c : e.Definition) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  }
}

}  // namespace
}  // namespace vorlan::tools
