// The main menu's E and H: the bulletins and the help file as the caller reads them, twenty
// lines at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "door_fixture.h"
#include "support/record_bytes.h"
#include "support/results_fixture.h"

namespace vorlan::e2e {
namespace {

using vorlan::testing::Lines;
using vorlan::testing::Visible;

constexpr char kPrompt[] = "Press (P)ause, (C)ontinue or (S)top?-";
constexpr char kExamineMenu[] =
    "Show [T]opten list, [S]coreboard, [W]inners bulletin, [Y]our games, or [Q]uit?";

// The visible lines the door sent, in order, empty ones and the status line left out.
std::vector<std::string> SentLines(std::string raw) {
  for (auto at = raw.find("\x1b"
                          "7");
       at != std::string::npos; at = raw.find("\x1b"
                                              "7",
                                              at)) {
    raw.erase(at, raw.find("\x1b"
                           "8",
                           at) +
                      2 - at);
  }
  std::vector<std::string> lines = Lines(Visible(raw));
  std::erase(lines, std::string());
  return lines;
}

std::string Numbered(const std::string& name, int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) text += name + " line " + std::to_string(k) + " of the bulletin\r\n";
  return text;
}

class ExamineScores : public DoorTest {
 protected:
  // Waits until the door has shown the pause prompt `n` times in all.
  ::testing::AssertionResult WaitForPrompts(std::size_t n) {
    return door->WaitUntil([&] { return Count(door->RawOutput(), kPrompt) >= n; }, 10s,
                           "pause prompt number " + std::to_string(n));
  }
  // The door sent exactly these lines in a row, from the first of them on.
  void ExpectSentInOrder(const std::vector<std::string>& want) const {
    const std::vector<std::string> sent = SentLines(door->RawOutput());
    auto first = std::find(sent.begin(), sent.end(), want.front());
    ASSERT_GE(sent.end() - first, static_cast<std::ptrdiff_t>(want.size()));
    const std::vector<std::string> got(first, first + static_cast<std::ptrdiff_t>(want.size()));
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin());
    EXPECT_TRUE(g == got.end()) << "line " << (g - got.begin()) << " sent \"" << *g
                                << "\", wanted \"" << *w << "\"";
  }
};

TEST_F(ExamineScores, EachChoiceShowsItsBulletinOrItsMessageWithThePauses) {
  inst.WriteFile("TOPTEN.BUL", Numbered("top", 25));
  inst.WriteFile("winners.bul", Numbered("winners", 8));
  Start(StillClock());
  ASSERT_TRUE(door->WaitForText("[Q]uit", 10s));
  door->Type("E");
  ASSERT_TRUE(door->WaitForText(kExamineMenu));

  // Twenty lines of the top ten, its pause; the last five and the menu's own pause.
  door->Type("t");
  ASSERT_TRUE(WaitForPrompts(1));
  EXPECT_TRUE(door->WaitForText("top line 20 of the bulletin"));
  EXPECT_EQ(door->RawOutput().find("top line 21"), std::string::npos);
  door->Type("C");
  ASSERT_TRUE(WaitForPrompts(2));
  EXPECT_TRUE(door->WaitForText("top line 25 of the bulletin"));
  // Each answer goes with the next choice: an answer typed ahead of a prompt would skip it.
  std::size_t prompts = 2;
  for (const char* keys : {"Cs", "Cw", "CY"}) {
    door->Type(keys);
    ASSERT_TRUE(WaitForPrompts(++prompts));
  }
  door->Type("CQ");
  ASSERT_TRUE(door->WaitForText("[Q]uit"));
  door->Type("Q");
  EXPECT_EQ(door->WaitForExit(), 0);

  std::vector<std::string> want = {kExamineMenu};
  const std::vector<std::string> top = SentLines(Numbered("top", 25));
  want.insert(want.end(), top.begin(), top.begin() + 20);
  want.push_back(kPrompt);
  want.insert(want.end(), top.begin() + 20, top.end());
  want.insert(want.end(),
              {kPrompt, kExamineMenu, "Scoreboard file not found", kPrompt, kExamineMenu});
  const std::vector<std::string> winners = SentLines(Numbered("winners", 8));
  want.insert(want.end(), winners.begin(), winners.end());
  want.insert(want.end(),
              {kPrompt, kExamineMenu, "You're not envolved in any games!", kPrompt, kExamineMenu});

  ExpectSentInOrder(want);
}

TEST_F(ExamineScores, HelpShowsThePlayerDocumentTwentyLinesAtATime) {
  inst.CopyShare("vorlplyr.doc");
  const std::string doc = ReadFile(inst.Dir() / "vorlplyr.doc");
  std::vector<std::string> lines;  // every line, empty ones too
  for (std::size_t start = 0; start < doc.size();) {
    std::size_t end = doc.find_first_of("\r\n", start);
    if (end == std::string::npos) end = doc.size();
    lines.push_back(doc.substr(start, end - start));
    start = end + (doc.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  ASSERT_GT(lines.size(), 40u);
  // A pause after every twenty lines, then ShowHelp's own.
  const std::size_t prompts = lines.size() / 20 + 1;
  // The help text quotes the prompt itself: the n-th prompt has been sent
  // once the output holds it n times besides the quotes in the lines before it.
  auto sent_with_quotes = [&](std::size_t n) {
    const std::size_t before = n < prompts ? 20 * n : lines.size();
    std::size_t quoted = 0;
    for (std::size_t k = 0; k < before; ++k) quoted += Count(lines[k], kPrompt);
    return n + quoted;
  };

  Start(StillClock());
  ASSERT_TRUE(door->WaitForText("[Q]uit", 10s));
  door->Type("H");
  ASSERT_TRUE(WaitForPrompts(sent_with_quotes(1)));
  for (std::size_t n = 2; n <= prompts; ++n) {
    door->Type("C");
    ASSERT_TRUE(WaitForPrompts(sent_with_quotes(n)));
  }
  door->Type("C");
  ASSERT_TRUE(door->WaitForText("[Q]uit"));
  door->Type("Q");
  EXPECT_EQ(door->WaitForExit(), 0);

  // Every line of the file was sent, in order, with a prompt after each twenty.
  std::vector<std::string> want;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!lines[k].empty()) want.push_back(lines[k]);
    if ((k + 1) % 20 == 0) want.push_back(kPrompt);
  }
  want.push_back(kPrompt);
  ExpectSentInOrder(want);
}

}  // namespace
}  // namespace vorlan::e2e
