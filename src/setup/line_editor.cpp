// The text-file line editor.
//
// The whole file is held in memory, however long it is and however long its
// lines are, so writing it back never loses a line. The file is written back
// only when a line was chosen, through a temporary file renamed over it.
#include "setup/line_editor.h"

#include <algorithm>

#include "platform/files.h"
#include "setup/local_input_line.h"
#include "setup/local_page_prompt.h"
#include "setup/markup.h"
#include "setup/setup_menus.h"
#include "strings/letter_case.h"
#include "strings/numbers.h"

namespace vorlan::setup {

namespace {

constexpr int16_t kPageLength = 23;
// A listing is framed when its lines and a question below the frame fit on
// the screen; otherwise it scrolls.
constexpr std::size_t kMostFramedLines = 19;
constexpr std::size_t kLongestFramedLine = 72;
// The action question is 51 columns wide.
constexpr int kLastQuestionCol = 28;

constexpr int kAskCol = 20;
constexpr int kAskRow = 10;

// Asks for the file until one exists; empty when the sysop quits.
std::string AskFileToEdit(LocalScreen& screen, bool is_batch) {
  for (;;) {
    ClearScreen(screen);
    GotoRowCol(screen, kAskRow, kAskCol);
    WriteMarkup(screen, std::string("@licfEnter name and path of ") + (is_batch ? "batch" : "CFG") +
                            " file to edit@lirf(@limf[@lgrfQ@limf]@licfuit@lirf)@licf: ");
    GotoRowCol(screen, kAskRow + 1, kAskCol + 2);
    std::string name;
    LocalInputLine(screen, kAskCol + 2, kAskRow + 1, name);
    std::string path = platform::ResolvePath(name);
    // A file of that name is edited even when its name begins with Q.
    if (!name.empty() && platform::FileExists(path)) return path;
    if (!name.empty() && strings::UpperChar(name[0]) == 'Q') return {};
  }
}

std::vector<std::string> LoadLines(const std::string& path) {
  platform::TextReader file;
  file.Open(path);
  std::vector<std::string> lines;
  while (!file.Eof()) lines.push_back(file.ReadLine());
  file.Close();
  return lines;
}

std::string NumberedLine(std::size_t number, const std::string& line) {
  return "@lirf[@lgrf" + std::to_string(number) + "@lirf]@licf" + line;
}

// Lists the lines and leaves the cursor where the question goes.
void ShowLines(LocalScreen& screen, const std::vector<std::string>& lines) {
  std::size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  const int total = static_cast<int>(lines.size());
  const bool framed = lines.size() <= kMostFramedLines && longest <= kLongestFramedLine;
  const int text_col = (kScreenCols - static_cast<int>(longest)) / 2 - 1;
  const int first_row = (24 - total) / 2;
  const int box_top = first_row - 1;
  if (framed) {
    DrawBox(screen, text_col - 2, box_top);
  } else {
    ClearScreen(screen);
  }
  bool stop = false;
  for (std::size_t j = 1; j <= lines.size() && !stop; ++j) {
    if (framed) {
      GotoRowCol(screen, first_row + static_cast<int>(j) - 1, text_col);
      WriteMarkup(screen, NumberedLine(j, lines[j - 1]));
    } else {
      WriteMarkupLine(screen, NumberedLine(j, lines[j - 1]));
    }
    bool non_stop = false;
    LocalPagePrompt(screen, kPageLength, static_cast<int16_t>(std::min<std::size_t>(j, 32767)),
                    stop, non_stop);
  }
  // The question goes on the row below the frame, under the lines, but far
  // enough left that it and the line number typed after it fit on the row.
  if (framed) {
    GotoRowCol(screen, kScreenRows - box_top + 1, std::min(text_col, kLastQuestionCol));
  }
}

// Reads a line number from 0 to `total` at the cursor's place.
std::size_t AskLineNumber(LocalScreen& screen, const std::string& action, std::size_t total) {
  const int row = screen.Row;
  const int col = screen.Col;
  for (;;) {
    GotoRowCol(screen, row, col);
    ClearToRowEnd(screen);
    WriteMarkup(screen, "@lirfEnter@licf line number " + action +
                            "@lirf:@limf(@lgrf0@licf=@lirfQuit@limf) ");
    std::string answer;
    LocalInputLine(screen, static_cast<uint8_t>(screen.Col), static_cast<uint8_t>(screen.Row),
                   answer);
    auto number = strings::ParseSettingNumber(answer, 32);
    if (!number) continue;
    auto value = static_cast<int32_t>(*number);
    if (value >= 0 && static_cast<std::size_t>(value) <= total)
      return static_cast<std::size_t>(value);
  }
}

// Asks for the new text until the sysop confirms it.
std::string AskNewText(LocalScreen& screen, bool insert, const std::string& current) {
  for (;;) {
    ClearScreen(screen);
    GotoRowCol(screen, kAskRow, kAskCol);
    WriteMarkup(screen, std::string("@lgrfEnter line ") +
                            (insert ? "to insert before" : "to replace") + " @lirf" + current);
    GotoRowCol(screen, kAskRow + 2, kAskCol);
    std::string text;
    LocalInputLine(screen, kAskCol, kAskRow + 2, text);
    GotoRowCol(screen, kAskRow + 4, kAskCol);
    WriteMarkup(screen, "@lgrfYou entered @lirf" + text + ",@lgrf is this OK@lirf?");
    char answer = 0;
    while (answer != 'Y' && answer != 'N') {
      GotoRowCol(screen, kAskRow + 6, kAskCol);
      ClearToRowEnd(screen);
      std::string typed;
      LocalInputLine(screen, kAskCol, kAskRow + 6, typed);
      answer = typed.empty() ? '\0' : strings::UpperChar(typed[0]);
    }
    if (answer == 'Y') return text;
  }
}

}  // namespace

std::vector<std::string> ChangeLine(const std::vector<std::string>& lines, LineChange change,
                                    std::size_t number, const std::string& text) {
  std::vector<std::string> out;
  out.reserve(lines.size() + 1);
  for (std::size_t k = 1; k <= lines.size(); ++k) {
    if (k != number) {
      out.push_back(lines[k - 1]);
    } else if (change == LineChange::Edit) {
      out.push_back(text);
    } else if (change == LineChange::Insert) {
      out.push_back(text);
      out.push_back(lines[k - 1]);
    }
  }
  return out;
}

void EditTextFile(LocalScreen& screen, bool is_batch) {
  std::string path = AskFileToEdit(screen, is_batch);
  if (path.empty()) return;
  std::vector<std::string> lines = LoadLines(path);
  ShowLines(screen, lines);

  // The line number is asked where this question stands.
  const int row = screen.Row;
  const int col = screen.Col;
  WriteMarkup(screen,
              "@licfDo you wish to @lirf[@lgrfE@lirf]@licfdit, @lirf[@lgrfD@lirf]@licfelte, ");
  WriteMarkup(screen, "or @lirf[@lgrfI@lirf]@licfnsert a line@lgrf?");
  LineChange change = LineChange::Edit;
  std::string action = "to edit";
  switch (ReadChoice(screen, "EDI")) {
    case 'D':
      change = LineChange::Delete;
      action = "to delete";
      break;
    case 'I':
      change = LineChange::Insert;
      action = "to insert at";
      break;
    default:
      break;
  }
  GotoRowCol(screen, row, col);
  std::size_t number = AskLineNumber(screen, action, lines.size());
  if (number == 0) return;  // the file is left as it is, not even rewritten

  std::string text;
  if (change != LineChange::Delete) {
    text = AskNewText(screen, change == LineChange::Insert, lines[number - 1]);
    strings::UpperString(text);
  }
  // The platform's text writer puts the new text in place only when it is
  // whole, so a failure leaves the old file as it was.
  platform::TextWriter file;
  file.Create(path);
  for (const std::string& line : ChangeLine(lines, change, number, text)) file.WriteLine(line);
  file.Close();
}

}  // namespace vorlan::setup
