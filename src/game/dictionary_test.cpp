// The dictionary search, the word rules, the computer's pick and newword.dat.
#include "game/dictionary.h"

#include <gtest/gtest.h>

#include <set>

#include "game/game_fixture.h"

namespace vorlan::testing {
namespace {

// Sorted as the sysop's tool sorts: byte order, a prefix before the longer word.
const std::vector<data::DictionaryEntry> kWords = {
    {"APPLE", "A round fruit"},      {"APPLES", "More than one apple"},
    {"BANANA", "A long fruit"},      {"ICE CREAM", "A frozen treat"},
    {"X-RAY", "A picture of bones"}, {"ZEBRA", "A striped horse"},
};

class Dictionary : public GameTest {
 protected:
  // The record number of the word, or -1 when the search does not find it;
  // a record found must be the one at that number.
  int32_t Search(const std::string& word) {
    // Only the word of the key matters to these searches. The definition is left empty, yet a
    // record is still found by it.
    data::DictionaryEntry key{word, ""};
    // Both bounds are inclusive record numbers, so the last is the word count less one, here 5.
    // The file must hold kWords before this is called.
    const auto found =
        game::FindWord(cs, key, "vorlan.wrd", 0, static_cast<int32_t>(kWords.size()) - 1);
    if (!found) return -1;
    // The definitions in kWords all differ, so a match proves that the returned entry and its
    // record number belong together.
    EXPECT_EQ(found->Entry.Definition, kWords[static_cast<std::size_t>(found->Record)].Definition);
    return found->Record;
  }
};

TEST_F(Dictionary, FindWordFindsEveryRecordAndNothingElse) {
  WriteDictionary(kWords);
  // The same searches run with locking off and on, and must give the same answers.
  for (bool locking : {false, true}) {
    cs.LockingOn = locking;
    for (std::size_t i = 0; i < kWords.size(); ++i) {
      EXPECT_EQ(Search(kWords[i].Word), static_cast<int32_t>(i)) << kWords[i].Word;
    }
    // These fall before, between and after the records, or share a start with one: APPL is shorter
    // than APPLE, APPLESAUCE longer. The lower-case apple must miss too, so callers have to
    // upper-case a word before searching.
    for (const char* missing :
         {"AARDVARK", "APPL", "APPLESAUCE", "BANANAS", "ICE", "ZZZ", "", "apple"}) {
      EXPECT_EQ(Search(missing), -1) << missing;
    }
  }
}

TEST_F(Dictionary, FindWordInAnEmptyRangeReadsNothing) {
  WriteDictionary({});
  // An upper bound of -1 is what a caller gets from a record count of 0 less one.
  EXPECT_FALSE(game::FindWord(cs, {"APPLE", ""}, "vorlan.wrd", 0, -1).has_value());
}

TEST(IsValidWord, JudgesLettersWithSpacesAndHyphensInside) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"AB", true},
      {"ICE CREAM", true},
      {"X-RAY", true},
      {"apple", true},
      {"", true},
      {"A", false},
      {"-AB", false},
      {"AB-", false},
      {"AB ", false},
      {"IT'S", false},
      {"R2D2", false},
      {" AB", false},
      // Only the first 25 characters are judged.
      {"ABCDEFGHIJKLMNOPQRSTUVWXY2", true},
      {"ABCDEFGHIJKLMNOPQRSTUVWX-Y", false},
  };
  // The two long cases have 26 characters. In the first the digit is the 26th and goes unseen; in
  // the second the hyphen is the 25th, so it counts as the last character and is refused.
  for (const auto& c : cases) EXPECT_EQ(game::IsValidWord(c.text), c.valid) << '"' << c.text << '"';
}

TEST_F(Dictionary, PickRandomWordReachesEveryRecord) {
  WriteDictionary(kWords);
  game::ReseedPicks(t.clock);
  std::set<std::string> seen;
  // With six records and even picks, the chance that 200 draws miss one is far below one in a
  // billion.
  for (int i = 0; i < 200; ++i) {
    data::DictionaryEntry slot;
    ASSERT_TRUE(game::PickRandomWord(slot));
    seen.insert(slot.Word);
  }
  EXPECT_EQ(seen.size(), kWords.size());
}

TEST_F(Dictionary, PickRandomWordRefusesADictionaryWithoutRecords) {
  data::DictionaryEntry slot{"KEPT", "as it was"};
  EXPECT_FALSE(game::PickRandomWord(slot)) << "no dictionary at all";
  WriteDictionary({});
  EXPECT_FALSE(game::PickRandomWord(slot)) << "an empty dictionary";
  // One byte short of a record leaves no whole record to pick, though the file is not empty.
  dir.Write("vorlan.wrd", std::string(data::kDictionaryEntrySize - 1, 'x'));
  EXPECT_FALSE(game::PickRandomWord(slot)) << "only part of a record";
  // None of the three refusals may touch the caller's slot.
  EXPECT_EQ(slot, (data::DictionaryEntry{"KEPT", "as it was"}));
}

TEST_F(Dictionary, ProposedWordsAreAppendedInOrder) {
  cs.LockingOn = true;
  game::AppendNewWord(cs, {"ZZZ", "A sleepy word"});
  game::AppendNewWord(cs, {"QUUX", "A made-up word"});
  EXPECT_EQ(ReadEntries("newword.dat"), (std::vector<data::DictionaryEntry>{
                                            {"ZZZ", "A sleepy word"}, {"QUUX", "A made-up word"}}));
  // ReadEntries skips a partial record at the end, so the size is checked as well.
  EXPECT_EQ(dir.Read("newword.dat").size(), 2 * data::kDictionaryEntrySize);
}

}  // namespace
}  // namespace vorlan::testing
