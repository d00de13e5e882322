// Bulletin bytes to HTML: colours to spans, CP437 to Unicode, escaping.
#include "tools/ansi_html.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlan::tools {
namespace {

// Feeds byte strings to AnsiToHtml and compares the whole HTML, so a stray or missing span fails
// as surely as a wrong character. The first test converts a realistic table in which colour and
// bold carry over from line to line. The parameterised cases after it each take one rule of the
// conversion alone.
TEST(AnsiHtmlTest, BulletinLinesBecomeSpansOfTheirShownColours) {
  // The head, a row and the foot of a top-ten table as the door writes them.
  const std::string bulletin =
      "\x1b[1m\x1b[32m  Top Ten Players in \x1b[31mVORLAN\r\n"
      "\x1b[36m  \xD5\xCD\xCD\xD1\xCD\xB8\r\n"
      "  \xB3 \x1b[31mAL\x1b[36m\xB3 \x1b[32m5\x1b[36m\xB3 \x1b[33m1, \x1b[33m3, \x1b[36m\xB3\r\n"
      "  \xD4\xCD\xCD\xCF\xCD\xBE\x1b[0m\r\n";
  // Bold is set once at the top and lasts, so green (32) shows as 2 + 8, class f10. The repeated
  // yellow before "3, " opens no second span, and the last CR LF adds no line to the HTML.
  EXPECT_EQ(AnsiToHtml(bulletin),
            "<span class=\"f10\">  Top Ten Players in </span><span class=\"f9\">VORLAN</span>\n"
            "<span class=\"f14\">  \u2552\u2550\u2550\u2564\u2550\u2555</span>\n"
            "<span class=\"f14\">  \u2502 </span><span class=\"f9\">AL</span>"
            "<span class=\"f14\">\u2502 </span><span class=\"f10\">5</span>"
            "<span class=\"f14\">\u2502 </span><span class=\"f11\">1, 3, </span>"
            "<span class=\"f14\">\u2502</span>\n"
            "<span class=\"f14\">  \u2558\u2550\u2550\u2567\u2550\u255B</span>");
}

struct Case {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits and underscores.
  const char* what;
  // A std::string, so that a case can hold a zero byte; such a case must give its length, since a
  // plain literal would end at the zero.
  std::string bytes;
  std::string html;
};

class AnsiHtmlCase : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiHtmlCase, Converts) {
  EXPECT_EQ(AnsiToHtml(GetParam().bytes), GetParam().html);
}

// Some literals are split after an escape because \x takes in every hex digit that follows: "\x1b"
// and "7B" joined would be one number. In the bold reverse case the colours 6 on 0 swap to 0 on 6,
// and bold lifts the front to 8, so the classes are f8 and b6. In the tab case AB ends at column 2
// and gets six blanks, then C ends at column 9 and gets seven.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiHtmlCase,
    ::testing::Values(
        Case{"MarkupInANameIsText", "\x1b[31m<script>&\"'</script>",
             "<span class=\"f1\">&lt;script&gt;&amp;&quot;&#39;&lt;/script&gt;</span>"},
        Case{"ResetAndEmptyParameterGiveGreyText", "\x1b[1;35mA\x1b[0mB\x1b[32mC\x1b[mD",
             "<span class=\"f13\">A</span>B<span class=\"f2\">C</span>D"},
        Case{"NormalIntensityAndDefaultColour", "\x1b[1;36mA\x1b[22mB\x1b[39mC",
             "<span class=\"f14\">A</span><span class=\"f6\">B</span>C"},
        Case{"BackgroundAndReverse", "\x1b[44;33mA\x1b[7mB\x1b[27;49mC",
             "<span class=\"f3 b4\">A</span><span class=\"f4 b3\">B</span>"
             "<span class=\"f3\">C</span>"},
        Case{"BoldReverseKeepsTheBrightnessInFront", "\x1b[1;7;36mA",
             "<span class=\"f8 b6\">A</span>"},
        Case{"TheSameShownColourKeepsOneSpan", "\x1b[36mA\x1b[36m\x1b[1m\x1b[0;36mB\x1b[1;30mC",
             "<span class=\"f6\">AB</span><span class=\"f8\">C</span>"},
        Case{"ColourLastsAcrossLines", "\x1b[33mA\r\nB\nC\rD",
             "<span class=\"f3\">A</span>\n<span class=\"f3\">B</span>\n"
             "<span class=\"f3\">C</span>\n<span class=\"f3\">D</span>"},
        Case{"BlankLinesStayButNotAFinalLineEnd", "\r\nA\r\n\r\nB\r\n", "\nA\n\nB"},
        Case{"OtherSequencesDrawNothing",
             "\x1b[2J\x1b[10;5HA\x1b[?25l\x1b"
             "7B\x1b[38;5;196mC\x1b[0 qD",
             "ABCD"},
        Case{"AnUnfinishedSequenceIsDropped", "A\x1b[3", "A"},
        Case{"ControlCharactersDrawNothing",
             std::string("A\x07\x0e\x0f\x7f\x00"
                         "B",
                         7),
             "AB"},
        Case{"TabsMoveToTheNextEighthColumn", "AB\tC\t", "AB      C       "},
        Case{"CtrlZEndsTheText",
             "A\x1a"
             "SAUCE00",
             "A"},
        Case{"EveryHighByteIsItsCp437Character", "\x80\xB0\xDB\xE1\xFE\x01",
             "\u00C7\u2591\u2588\u00DF\u25A0\u263A"}),
    [](const ::testing::TestParamInfo<Case>& c) { return c.param.what; });

}  // namespace
}  // namespace vorlan::tools
