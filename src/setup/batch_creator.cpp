// The batch-file creator.
#include "setup/batch_creator.h"

#include "platform/files.h"
#include "setup/config_creator.h"
#include "setup/markup.h"
#include "strings/letter_case.h"

namespace vorlan::setup {

namespace {

// Composes the command line that starts the door and writes batch files around it. The menu loop
// owns the line: one choice builds it from yes/no answers, another hands it to the batch writer,
// which mixes it with typed lines. A line must therefore be built before a batch file can be made,
// and it is lost when the menu returns.
constexpr int kBoxLeft = 22;
constexpr int kBoxTop = 8;
constexpr int kMenuCol = 25;
constexpr int kMenuRow = 11;
// How long the composed line stays on the screen after each choice.
constexpr int kShowLineMs = 5000;

constexpr int kQuestionCol = 20;
constexpr int kNameRow = 18;

constexpr int kLineCol = 10;
constexpr int kChoiceRow = 13;
constexpr int kLineRow = 15;

// Asks for another configuration file's name until one ending in CFG is
// confirmed.
std::string AskConfigName(LocalScreen& screen) {
  // Declared outside the loop, so a refused name is handed to the next question instead of an
  // empty string.
  std::string name;
  for (;;) {
    AskOnTwoRows(screen, kNameRow, kQuestionCol,
                 "@licfEnter name of CFG file to use.@lirf(@licfmust end in .CFG@lirf)",
                 kQuestionCol, kQuestionCol, name);
    strings::UpperString(name);
    GotoRowCol(screen, kNameRow + 2, kQuestionCol);
    ClearToRowEnd(screen);
    WriteMarkup(screen, "@licfYou entered " + name + ", is this ok@lgrf?");
    bool confirmed = ReadChoice(screen, "YN") == 'Y';
    ClearRows(screen, kNameRow + 1, kQuestionCol, kNameRow + 3);
    // The test is case-sensitive and relies on the upper-casing above: my.cfg becomes MY.CFG and
    // passes. A confirmed name with another ending is asked for again.
    if (confirmed && name.ends_with("CFG")) return name;
  }
}

}  // namespace

void BatchMenu(LocalScreen& screen, MenuTable& table) {
  std::string command_line;
  bool quit = false;
  while (!quit) {
    DrawBox(screen, kBoxLeft, kBoxTop);
    GotoRowCol(screen, 9, 29);
    WriteMarkup(screen, "@lgrfWhich do you want to do@licf?");
    table[0] = "[C]reate @lgrfVORLAN@licf command line@lgrf , ";
    table[1] = "[M]ake@lgrf/@licfcreate rest of batch file ";
    table[2] = "[Q]uit@lgrf? ";
    DrawMenu(screen, table, kMenuCol, 3, kMenuRow);
    switch (ReadChoice(screen, "CMQ")) {
      case 'C':
        BuildCommandLine(screen, command_line);
        break;
      case 'M':
        // With no line composed yet this choice does nothing, and the menu comes back after the
        // usual delay.
        if (!command_line.empty()) WriteBatchFile(screen, command_line);
        break;
      default:
        quit = true;
        break;
    }
    ShowText(screen, command_line);
    ShowLineEnd(screen);
    screen.Clock.Delay(kShowLineMs);
  }
}

void BuildCommandLine(LocalScreen& screen, std::string& command_line) {
  ClearScreen(screen);
  // The string still holds the line of an earlier choice; without this the new options would be
  // added to it.
  command_line.clear();
  bool rybbs = YesNo(screen, kQuestionCol, 10, "@licfDo you run a @lgrfRyBBS @licfboard@lgrf?");
  bool multi_node = YesNo(screen, kQuestionCol, 12, "@licfDo you run Multi-node board@lgrf?");
  // A RyBBS board with a single node falls through both branches and gets no node option.
  if (multi_node && rybbs) {
    command_line = " %1NODE";
    CursorLineStart(screen);
    ClearToRowEnd(screen);
    GotoRowCol(screen, 12, kQuestionCol);
    WriteMarkup(screen, "@lirfRemember to add @lgrf%NODE @lirfto menu command line");
  } else if (multi_node) {
    command_line = " NODE";
  }
  if (YesNo(screen, kQuestionCol, 14, "@licfDo you use a FOSSIL driver@lgrf?")) {
    bool keep = YesNo(screen, kQuestionCol, 16,
                      "@licfDo you want the FOSSIL driver kept active on port on exit@lgrf?");
    command_line += keep ? " FOSSIL" : " FOSSILU";
  }
  if (YesNo(screen, kQuestionCol, 16,
            "@licfDo you want to change default CFG file name from VORLAN.CFG@lgrf?")) {
    command_line += " " + AskConfigName(screen);
  }
  // Every option brings its own leading space, so the program name can go in front last. A
  // multi-node board other than RyBBS, with FOSSIL kept and MY.CFG named, gives "VORLAN NODE
  // FOSSIL MY.CFG".
  command_line.insert(0, "VORLAN");
}

void WriteBatchFile(LocalScreen& screen, const std::string& command_line) {
  ClearScreen(screen);
  // From column 8, as the configuration file's question, so it fits the row.
  std::string path = AskFileToCreate(
      screen, 8,
      "@licfEnter path\\filename.ext of BAT file to create@lirf(@lgrfName must have ext of "
      ".BAT@lirf)",
      "BAT");
  platform::TextWriter file;
  file.Create(path);
  // The number advances only after a line is written, since Q leaves the loop before the write.
  for (int number = 1;; ++number) {
    GotoRowCol(screen, kChoiceRow, kLineCol);
    ClearToRowEnd(screen);
    WriteMarkup(screen, "@lirf[@lgrfE@lirf]@licfnter line # " + std::to_string(number) + ", ");
    WriteMarkup(screen, "@lirf[@lgrfB@lirf]@licfatch line, or @lirf[@lgrfQ@lirf]@licfuit");
    std::string line;
    char choice = ReadChoice(screen, "EBQ");
    if (choice == 'Q') break;
    if (choice == 'E') {
      AskOnTwoRows(screen, kLineRow, kLineCol, "@licfEnter line #" + std::to_string(number),
                   kLineCol, kLineCol, line);
      ClearRows(screen, kLineRow, kLineCol, kLineRow + 2);
    } else {
      // The command line is copied, not used up, so it can be entered at several places in the
      // file.
      line = command_line;
    }
    file.WriteLine(line);
  }
  file.Close();
}

}  // namespace vorlan::setup
