// The setup utility's screen toolkit: markup, key highlighting, cursor
// limits, the pause prompt and the local line editor.
#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "setup/local_input_line.h"
#include "setup/local_page_prompt.h"
#include "setup/markup.h"
#include "setup/setup_fixture.h"

namespace vorlan::setup {
namespace {

struct MarkupCase {
  const char* text;
  const char* shown;
  uint8_t text_colour;
  uint8_t background;
};

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, ShowsTheTextAndKeepsTheColours) {
  const MarkupCase& c = GetParam();
  SetupScreen s;
  WriteMarkup(s.screen, c.text);
  EXPECT_EQ(Visible(s.console.output), c.shown);
  EXPECT_EQ(s.screen.TextColour, c.text_colour);
  EXPECT_EQ(s.screen.Background, c.background);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTest,
    ::testing::Values(MarkupCase{"@xyzf", "@xyzf", 7, 0},  // not a colour: shown
                      MarkupCase{"@REDFhi", "hi", 4, 0},   // names and selectors in any case
                      MarkupCase{"@redq", "", 7, 0},       // no selector: passed over, no change
                      MarkupCase{"@limbX", "X", 7, 5},     // a background keeps three bits
                      MarkupCase{"@whib", "", 7, 7}, MarkupCase{"@yel^!", "!", 14 | kBlink, 0},
                      MarkupCase{"mail@ home", "mail@ home", 7, 0},
                      MarkupCase{"a@@licfb", "a@b", 11, 0},  // the second @ starts the markup
                      MarkupCase{"cut @lic", "cut ", 7, 0},  // a markup cut short at the end
                      MarkupCase{"@blub@licf1@blaf2", "12", 0, 1}));

TEST(ColourOutput, PcAttributesBecomeAnsiColours) {
  // Bright text is bold and bright, blink is blink, backgrounds take PC order.
  EXPECT_EQ(AnsiColours(7, 0), "\x1b[0;37;40m");
  EXPECT_EQ(AnsiColours(1, 4), "\x1b[0;34;41m");
  EXPECT_EQ(AnsiColours(14 | kBlink, 5), "\x1b[0;1;5;93;45m");
  EXPECT_EQ(AnsiColours(8, 0), "\x1b[0;1;90;40m");

  SetupScreen s;
  WriteMarkup(s.screen, "@lirfA");
  WriteMarkup(s.screen, "B@blub");
  ClearScreen(s.screen);
  // The colour is set once, kept across calls, and the clear uses the background.
  EXPECT_EQ(s.console.output, "\x1b[0;1;91;40mAB\x1b[0;1;91;44m\x1b[2J\x1b[H");
}

TEST(ColourNames, HaveThePcPaletteCodes) {
  EXPECT_EQ(ColourCode("bla"), 0);
  EXPECT_EQ(ColourCode("LiG"), 7);
  EXPECT_EQ(ColourCode("DAG"), 8);
  EXPECT_EQ(ColourCode("whi"), 15);
  EXPECT_EQ(ColourCode("xyz"), kNotAColour);
  EXPECT_EQ(ColourCode("LI"), kNotAColour);
}

struct KeyCase {
  char key, open, close;
  bool no_trail;
  const char* text;
  const char* marked;
};

class MarkupKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MarkupKeyTest, ColoursTheFirstBracketedKey) {
  const KeyCase& c = GetParam();
  std::string text = c.text;
  MarkupKey(c.key, c.open, c.close, c.no_trail, text);
  EXPECT_EQ(text, c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupKeyTest,
    ::testing::Values(KeyCase{'P', '(', ')', false, "(P)ause", "@yelf(@lirfP@yelf)@licfause"},
                      KeyCase{'B', '[', ']', false, "[B]atch file ",
                              "@yelf[@lirfB@yelf]@licfatch file "},
                      KeyCase{'Q', '[', ']', true, "[Q]uit", "@yelf[@lirfQ@yelf]uit"},
                      KeyCase{'A', '(', ')', false, "(A)(A)", "@yelf(@lirfA@yelf)@licf(A)"},
                      KeyCase{'X', '[', ']', false, "[B]atch", "[B]atch"},  // key not in the text
                      KeyCase{'P', '(', ')', false, "(Px", "(Px"}));        // no closing bracket

TEST(Cursor, MovesOffTheScreenAreIgnored) {
  SetupScreen s;
  GotoRowCol(s.screen, 5, 3);
  s.console.Take();
  CursorLeft(s.screen, 5);
  CursorRight(s.screen, 78);
  GotoRowCol(s.screen, 0, 5);
  GotoRowCol(s.screen, 26, 1);
  GotoRowCol(s.screen, 1, 0);
  GotoRowCol(s.screen, 1, 81);
  EXPECT_EQ(s.console.output, "");
  EXPECT_EQ(std::make_pair(s.screen.Row, s.screen.Col), std::make_pair(5, 3));

  CursorRight(s.screen, 77);
  EXPECT_EQ(s.screen.Col, 80);
  CursorLineStart(s.screen);
  EXPECT_EQ(s.console.Take(), "\x1b[5;80H\x1b[5;1H");
}

TEST(Cursor, TextPastTheLastColumnGoesOnOnTheNextRow) {
  SetupScreen s;
  GotoRowCol(s.screen, 3, 79);
  ShowText(s.screen, "ab");
  EXPECT_EQ(std::make_pair(s.screen.Row, s.screen.Col), std::make_pair(4, 1));
  GotoRowCol(s.screen, 25, 80);
  ShowText(s.screen, "z\x1b");
  EXPECT_EQ(std::make_pair(s.screen.Row, s.screen.Col), std::make_pair(25, 2));
  // A control character from a file never reaches the terminal as one.
  EXPECT_EQ(s.console.output.substr(s.console.output.size() - 4), "z\r\n?");
}

TEST(Cursor, ClearRowsClearsUpToTheEndRow) {
  SetupScreen s;
  s.screen.ShownAttribute = 7;  // the terminal already shows the colours
  ClearRows(s.screen, 9, 40, 11);
  EXPECT_EQ(s.console.Take(), "\x1b[9;40H\x1b[K\x1b[10;40H\x1b[K\x1b[9;40H");
  ClearRows(s.screen, 5, 1, 5);
  EXPECT_EQ(s.console.Take(), "\x1b[5;1H");
}

struct PromptCase {
  int16_t line;
  const char* keys;  // waiting before the call
  bool non_stop_before;
  bool prompt_shown;
  bool stop, non_stop;
};

class PagePromptTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PagePromptTest, PausesOnTheLastLineOfAPageOrWhenAsked) {
  const PromptCase& c = GetParam();
  SetupScreen s;
  s.console.Type(c.keys);
  bool stop = false;
  bool non_stop = c.non_stop_before;
  try {
    LocalPagePrompt(s.screen, 23, c.line, stop, non_stop);
  } catch (const testing::OutOfKeys&) {
    // The prompt waits for a key that never comes.
    EXPECT_TRUE(c.prompt_shown);
  }
  std::string shown = Visible(s.console.output);
  EXPECT_EQ(shown.find("Press (P)ause, (C)ontinue or (S)top?-") != std::string::npos,
            c.prompt_shown)
      << shown;
  EXPECT_EQ(stop, c.stop);
  EXPECT_EQ(non_stop, c.non_stop);
}

INSTANTIATE_TEST_SUITE_P(Cases, PagePromptTest,
                         ::testing::Values(PromptCase{45, "", false, false, false, false},
                                           PromptCase{46, "", false, true, false, false},
                                           PromptCase{46, "", true, false, false, true},
                                           PromptCase{46, "c", false, false, false, true},
                                           PromptCase{46, "\r", false, false, false, true},
                                           PromptCase{10, "s", false, false, true, false},
                                           PromptCase{10, "px", false, true, false,
                                                      false},  // x is no answer
                                           PromptCase{10, "pxS", false, true, true, false},
                                           PromptCase{23, "xc", false, true, false, true}));

TEST(PagePrompt, LeavesNoTraceOnTheRow) {
  SetupScreen s({"c"});  // typed once the prompt shows
  bool stop = false, non_stop = false;
  GotoRowCol(s.screen, 24, 1);
  LocalPagePrompt(s.screen, 23, 23, stop, non_stop);
  EXPECT_NE(s.console.output.find("?-"), std::string::npos);
  EXPECT_EQ(s.console.output.substr(s.console.output.size() - 10), "\x1b[24;1H\x1b[K");
}

std::string TypeLine(SetupScreen& s, const std::string& keys, uint8_t start_col = 10,
                     uint8_t row = 11) {
  s.console.Type(keys);
  GotoRowCol(s.screen, row, start_col);
  s.console.Take();
  std::string line;
  LocalInputLine(s.screen, start_col, row, line);
  return line;
}

TEST(LocalLine, StoresPrintableKeysAndHonoursBackspace) {
  SetupScreen s;
  EXPECT_EQ(TypeLine(s, "ab\bc\r"), "ac");
  EXPECT_EQ(Visible(s.console.Take()), "ab\b \bc\r\n");

  // Backspace on nothing, control keys and extended keys (Up would be an
  // H) neither change the line nor the screen.
  EXPECT_EQ(TypeLine(s, std::string("\b\x1b\t") + '\0' + "\x48" + "x\r"), "x");
  EXPECT_EQ(Visible(s.console.Take()), "x\r\n");

  std::string spaced;
  for (int i = 0; i < 100; ++i) spaced += "ab ";
  EXPECT_EQ(TypeLine(s, spaced + "\r").size(), 255u);
}

TEST(LocalLine, F1EndsTheProgram) {
  SetupScreen s;
  s.console.Type("ab");
  s.console.TypeExtended(59);
  std::string line;
  EXPECT_THROW(LocalInputLine(s.screen, 10, 11, line), platform::ProgramEnd);
}

TEST(LocalLine, AWordReachingColumn78GoesToTheRowBelow) {
  SetupScreen s;
  // From column 70 the counter reaches 78 with the h of "defgh".
  EXPECT_EQ(TypeLine(s, "ab defghij\r", 70, 11), "ab defghij");
  std::string out = s.console.output;
  // The word is taken off row 11 and written again at column 70 of row 12.
  EXPECT_NE(out.find("\x1b[12;70Hdefgh"), std::string::npos) << Visible(out);
  EXPECT_EQ(s.screen.Row, 13);  // the Enter ended row 12
}

TEST(LocalLine, ManyRowsAreShownAgainAboveTheBottom) {
  SetupScreen s;
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  std::string line = TypeLine(s, words + "\r", 20, 19);
  EXPECT_EQ(line, words);
  // Typing never went below row 23; the Enter ends the last row used.
  EXPECT_LE(s.screen.Row, 24);
  EXPECT_EQ(s.console.output.find("\x1b[24;"), std::string::npos);
}

}  // namespace
}  // namespace vorlan::setup
