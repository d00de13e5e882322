// Showing text files with pauses, the examine-scores menu and the help file.
#include "examine/show_text_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/record_chunks.h"
#include "examine/examine_scores.h"
#include "platform/files.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

constexpr char kPrompt[] = "Press (P)ause, (C)ontinue or (S)top?-";
// An answer that shows the prompt (the space is looked at first) and then continues.
constexpr char kSeeThenContinue[] = " C";

// `n` numbered lines of 10 characters each with CR LF: at least 128 bytes from 11 lines on.
std::string Numbered(int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) {
    std::string line = "line " + std::to_string(k);
    line.resize(10, '.');
    text += line + "\r\n";
  }
  return text;
}

std::vector<std::string> NumberedLines(int from, int to) {
  std::vector<std::string> lines = Lines(Numbered(to));
  return {lines.begin() + from - 1, lines.end()};
}

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ShowTextFileTest : public ResultsTest {
 protected:
  ShowTextFileTest() {
    cs.Door.Info.TimeAllowed = 60;
    cs.Door.Info.LocalMode = true;
    cs.Door.StartHour = 10;  // the fake clock starts at 10:00
  }
  // What the caller saw, line by line, colours and empty lines left out.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const std::string& line : Lines(Visible(t.console.Take()))) {
      if (!line.empty()) shown.push_back(line);
    }
    return shown;
  }
};

TEST_F(ShowTextFileTest, PausesEveryTwentyLinesAndStopsOnS) {
  struct Case {
    const char* what;
    int lines;
    std::string keys;
    std::vector<std::string> shown;
  };
  const std::vector<std::string> prompt = {kPrompt};
  const Case cases[] = {
      {"twenty lines: all, then the prompt", 20, kSeeThenContinue,
       Then(NumberedLines(1, 20), prompt)},
      {"twenty-one lines: the prompt before the last", 21, kSeeThenContinue,
       Then(Then(NumberedLines(1, 20), prompt), NumberedLines(21, 21))},
      {"C does not stop the next pause", 45, std::string(kSeeThenContinue) + kSeeThenContinue,
       Then(Then(Then(Then(NumberedLines(1, 20), prompt), NumberedLines(21, 40)), prompt),
            NumberedLines(41, 45))},
      {"S ends the display", 45, " S", Then(NumberedLines(1, 20), prompt)},
      {"a continue answer typed ahead skips the prompt", 21, "C", NumberedLines(1, 21)},
  };
  for (const Case& c : cases) {
    dir.Write("board.txt", Numbered(c.lines));
    t.console.Type(c.keys);
    examine::ShowTextFile(cs, "BOARD.TXT", "missing");
    EXPECT_EQ(Shown(), c.shown) << c.what;
    EXPECT_TRUE(t.console.keys.empty()) << c.what;
  }
}

TEST_F(ShowTextFileTest, AFileUnderOneBlockCountsAsMissing) {
  for (std::size_t size : {0u, 127u, 128u}) {
    dir.Write("small.txt", std::string(size, 'x'));
    examine::ShowTextFile(cs, "small.txt", "small file not found");
    const auto want = size < 128 ? std::vector<std::string>{"small file not found"}
                                 : std::vector<std::string>{std::string(128, 'x')};
    EXPECT_EQ(Shown(), want) << size;
  }
  examine::ShowTextFile(cs, "nowhere.txt", "nowhere file not found");
  EXPECT_EQ(Shown(), std::vector<std::string>{"nowhere file not found"});
}

TEST(ReadShownLinesTest, LineEndsLongLinesTheTextEndAndTheMemoryBudget) {
  TempDir dir;
  const std::string long_line = std::string(255, 'a') + std::string(100, 'b');
  dir.Write("text", "one\r\ntwo\rthree\n\n" + long_line + "\r\nlast\x1a" + "hidden\r\n");
  platform::TextReader file;
  file.Open("text");
  EXPECT_EQ(examine::ReadShownLines(file.Handle(), "text"),
            (std::vector<std::string>{"one", "two", "three", "", std::string(255, 'a'), "last"}));
  // A budget that holds two lines shows two.
  EXPECT_EQ(examine::ReadShownLines(file.Handle(), "text", 2 * sizeof(std::string) + 8),
            (std::vector<std::string>{"one", "two"}));
  // A final line without a line end is kept; a CR LF split across chunks is one line end.
  std::string text(data::kChunkBytes - 1, 'x');
  dir.Write("text", text + "\r\nend");
  file.Open("text");
  EXPECT_EQ(examine::ReadShownLines(file.Handle(), "text"),
            (std::vector<std::string>{std::string(255, 'x'), "end"}));
}

TEST_F(ShowTextFileTest, ExamineScoresShowsEachBulletinOrItsMessage) {
  dir.Write("TOPTEN.BUL", Numbered(12));
  // A winners' circle along PATH is not the one shown here.
  dir.Write("elsewhere/winners.bul", Numbered(12));
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.path() + "/elsewhere").c_str(), 1);
  // Unknown keys are ignored and lower case works; each file ends with the pause prompt.
  t.console.Type(std::string("xt") + kSeeThenContinue + "s" + kSeeThenContinue + "w" +
                 kSeeThenContinue + "Y" + kSeeThenContinue + "q");
  examine::ExamineScores(cs);
  setenv("PATH", old_path.c_str(), 1);

  const std::string menu =
      "Show [T]opten list, [S]coreboard, [W]inners bulletin, [Y]our games, or [Q]uit?";
  std::vector<std::string> want = {menu};
  want = Then(want, NumberedLines(1, 12));
  want = Then(want,
              {kPrompt, menu, "Scoreboard file not found", kPrompt, menu, "winners file not found",
               kPrompt, menu, "You're not envolved in any games!", kPrompt, menu});
  EXPECT_EQ(Shown(), want);
  EXPECT_TRUE(t.console.keys.empty());
}

TEST_F(ShowTextFileTest, HelpShowsThePlayerDocumentThenThePrompt) {
  t.console.Type(kSeeThenContinue);
  examine::ShowHelp(cs);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"help file not found", kPrompt}));
  dir.Write("VORLPLYR.DOC", Numbered(25));
  t.console.Type(std::string(kSeeThenContinue) + kSeeThenContinue);
  examine::ShowHelp(cs);
  EXPECT_EQ(Shown(),
            Then(Then(Then(NumberedLines(1, 20), {kPrompt}), NumberedLines(21, 25)), {kPrompt}));
}

}  // namespace
}  // namespace vorlan::testing
