/*
 * Types keys at a fake local console, runs PagedWrite once and checks the flags, the text shown
 * and how many keys remain. Page builds a fresh door for each case, so no key or flag carries
 * over.
 */
#include "doorkit/paged_write.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace vorlan::doorkit {
namespace {

using testing::TestDoor;

constexpr char kPrompt[] = "\x1b[0m\x1b[1m\x1b[31mPress (P)ause, (C)ontinue or (S)top?-\x1b[0m\r\n";

struct Result {
  bool stop, non_stop;
  std::string shown;
  std::size_t keys_left;
};

Result Page(const std::string& keys, bool non_stop_at_start = false, int16_t lines = 16,
            uint8_t ansi = 1) {
  TestDoor t;
  t.console.Type(keys);
  bool stop = false;
  bool non_stop = non_stop_at_start;
  PagedWrite(t.door, lines, ansi, stop, non_stop);
  return {stop, non_stop, t.console.output, t.console.keys.size()};
}

TEST(PagedWriteTest, AnswersAndPrompt) {
  Result pending_c = Page("c");
  EXPECT_FALSE(pending_c.stop);
  EXPECT_TRUE(pending_c.non_stop);
  EXPECT_EQ(pending_c.shown, "");

  Result already = Page("", true);
  EXPECT_EQ(already.shown, "");

  // The x is taken before the prompt and replaced by P, as the page is full; p keeps the wait
  // going and Enter ends it.
  Result waited = Page("xp\rz");
  EXPECT_EQ(waited.shown, kPrompt);
  EXPECT_TRUE(waited.non_stop);
  EXPECT_FALSE(waited.stop);
  EXPECT_EQ(waited.keys_left, 1u);  // the z after Enter is not taken

  // The s sets stop, but the full page still prompts; c then ends the wait, leaving both flags
  // true.
  Result stopped = Page("sc");
  EXPECT_EQ(stopped.shown, kPrompt);
  EXPECT_TRUE(stopped.stop);
  EXPECT_TRUE(stopped.non_stop);

  EXPECT_EQ(Page("ss", false, 16, 0).shown, "Press (P)ause, (C)ontinue or (S)top?-\r\n");
  EXPECT_EQ(Page("", false, 3).shown, "");
}

}  // namespace
}  // namespace vorlan::doorkit
