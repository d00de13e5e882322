// The main menu, the menu for one kind of file, and the drawing and
// question helpers of the setup utility.
#include "setup/setup_menus.h"

#include "setup/batch_creator.h"
#include "setup/config_creator.h"
#include "setup/line_editor.h"
#include "setup/local_input_line.h"
#include "setup/markup.h"
#include "strings/letter_case.h"
#include "strings/numbers.h"

namespace vorlan::setup {

namespace {

// Box-drawing characters of the PC character set.
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kSide = '\xBA';
constexpr char kBar = '\xCD';

// Where the two menus stand.
constexpr int kMainBoxLeft = 27;
// A box reaches from its left column to 80 minus it, so this one covers columns 22 to 58 and the
// main menu's 27 to 53.
constexpr int kFileBoxLeft = 22;
constexpr int kBoxTop = 8;
constexpr int kTitleRow = 9;
constexpr int kTitleCol = 29;
// The row above the first entry: DrawMenu counts from 1, so three entries stand on rows 12 to 14,
// inside a frame running from row 8 to row 17.
constexpr int kMenuRow = 11;
constexpr int kMainMenuCol = 34;
constexpr int kFileMenuCol = 26;

// Where PromptConfirm asks.
constexpr int kAskCol = 10;
constexpr int kAskRow = 10;
constexpr uint8_t kAnswerStartCol = 15;

void PutAt(LocalScreen& screen, int row, int col, char c) {
  GotoRowCol(screen, row, col);
  ShowText(screen, std::string_view(&c, 1));
}

}  // namespace

// The screen holds references to the console and the clock, so both must live until this returns.
void RunSetupUtility(platform::Console& console, platform::Clock& clock) {
  LocalScreen screen(console, clock);
  SetupMain(screen);
  // Written past the LocalScreen, whose record of cursor and colours no longer matches the
  // terminal afterwards; that does no harm because the screen ends with this function.
  console.Write("\x1b[0m\x1b[2J\x1b[H");
}

void DrawBox(LocalScreen& screen, int left, int top) {
  ClearScreen(screen);
  // True from left = 41 on. The screen has been cleared by then, but the colours are left alone.
  if (left > kScreenCols - left) return;
  WriteMarkup(screen, "@limf");
  int right = kScreenCols - left;
  int bottom = kScreenRows - top;
  // Both loops leave out the corner cells, which are filled last. The frame's light magenta stays
  // the text colour afterwards, so callers set their own before writing.
  for (int c = left + 1; c < right; ++c) {
    PutAt(screen, top, c, kBar);
    PutAt(screen, bottom, c, kBar);
  }
  for (int r = top + 1; r < bottom; ++r) {
    PutAt(screen, r, left, kSide);
    PutAt(screen, r, right, kSide);
  }
  PutAt(screen, top, left, kTopLeft);
  PutAt(screen, top, right, kTopRight);
  PutAt(screen, bottom, left, kBottomLeft);
  PutAt(screen, bottom, right, kBottomRight);
}

void DrawMenu(LocalScreen& screen, const MenuTable& table, int col, int count, int row) {
  for (int i = 1; i <= count; ++i) {
    GotoRowCol(screen, row + i, col);
    // A copy, because MarkupKey inserts codes into the string; the shared table must stay plain,
    // or the next drawing would no longer find the key at index 1.
    std::string entry = table[static_cast<std::size_t>(i - 1)];
    // "[Q]uit " becomes "@yelf[@lirfQ@yelf]@licfuit ". The size test keeps entry[1] within the
    // text for the one-blank entries that SetupMain fills in.
    if (entry.size() >= 2) MarkupKey(entry[1], '[', ']', false, entry);
    WriteMarkup(screen, entry);
  }
}

bool YesNo(LocalScreen& screen, int col, int row, std::string_view prompt) {
  // Wipes what is left on the row where the cursor happens to stand, before it moves to the
  // question's own row.
  ClearToRowEnd(screen);
  GotoRowCol(screen, row, col);
  ClearToRowEnd(screen);
  WriteMarkup(screen, prompt);
  return ReadChoice(screen, "YN") == 'Y';
}

void AskOnTwoRows(LocalScreen& screen, int row, int col, std::string_view question, int answer_col,
                  uint8_t start_col, std::string& answer) {
  GotoRowCol(screen, row, col);
  ClearToRowEnd(screen);
  WriteMarkup(screen, question);
  // The cursor has to be in place before LocalInputLine is called, since the column passed to it
  // is start_col and not answer_col.
  GotoRowCol(screen, row + 1, answer_col);
  ClearToRowEnd(screen);
  LocalInputLine(screen, start_col, static_cast<uint8_t>(row + 1), answer);
}

void PromptConfirm(LocalScreen& screen, std::string_view prompt, std::string& answer,
                   bool numeric) {
  for (;;) {
    AskOnTwoRows(screen, kAskRow, kAskCol, prompt, kAskCol, kAnswerStartCol, answer);
    GotoRowCol(screen, kAskRow + 2, kAskCol);
    ClearToRowEnd(screen);
    WriteMarkup(screen, "@licfYou entered @lgrf" + answer + "@licf, is this ok@lgrf?");
    char key = ReadChoice(screen, "YN");
    // Comes after the question, so the sysop confirms the answer as typed while the caller gets it
    // in upper case.
    strings::UpperString(answer);
    // The end row is not included, so this clears row 12 alone, removing the confirmation before a
    // possible new round.
    ClearRows(screen, kAskRow + 2, kAskCol, kAskRow + 3);
    // The parsed number is thrown away; only its validity counts, and the caller receives the
    // text. "abc" confirmed with Y therefore starts another round, just as N does.
    if (key == 'Y' && (!numeric || strings::ParseSettingNumber(answer, 32).has_value())) return;
  }
}

void SetupMain(LocalScreen& screen) {
  MenuTable table;
  for (;;) {
    DrawBox(screen, kMainBoxLeft, kBoxTop);
    GotoRowCol(screen, kTitleRow, kTitleCol);
    // The last markup leaves a magenta background for the menu.
    WriteMarkup(screen, "@lgrf@blubCreate@lirf/@licfedit @whifwitch file@gref?@limb");
    // The file menus and BatchMenu are handed this same table, so their entries are wiped before
    // the main menu's own are set.
    table.fill(" ");
    table[0] = "[B]atch file ";
    table[1] = "[C]FG file ";
    table[2] = "[Q]uit ";
    DrawMenu(screen, table, kMainMenuCol, 3, kMenuRow);
    // The magenta background would otherwise carry over into the next menu, since ClearScreen
    // fills with the current background.
    WriteMarkup(screen, "@blab");
    switch (ReadChoice(screen, "BCQ")) {
      case 'B':
        EditOrCreate(screen, table, true);
        break;
      case 'C':
        EditOrCreate(screen, table, false);
        break;
      // Only Q gets here: ReadChoice returns nothing outside the letters it was given.
      default:
        return;
    }
  }
}

void EditOrCreate(LocalScreen& screen, MenuTable& table, bool is_batch) {
  const std::string kind = is_batch ? "batch" : "CFG";
  for (;;) {
    DrawBox(screen, kFileBoxLeft, kBoxTop);
    GotoRowCol(screen, kTitleRow, kTitleCol);
    WriteMarkup(screen, "@lgrfWhich do you want to do@licf?");
    // Set again on each pass, because BatchMenu is given the same table and may have put its own
    // entries there.
    table[0] = "[E]dit an existing " + kind + " file, ";
    table[1] = "[C]reate a new one@lgrf,@licf or ";
    table[2] = "[Q]uit@lgrf? ";
    DrawMenu(screen, table, kFileMenuCol, 3, kMenuRow);
    switch (ReadChoice(screen, "ECQ")) {
      case 'E':
        EditTextFile(screen, is_batch);
        break;
      case 'C':
        if (is_batch) {
          BatchMenu(screen, table);
        } else {
          CreateConfig(screen);
        }
        break;
      default:
        return;
    }
  }
}

}  // namespace vorlan::setup
