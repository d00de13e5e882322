// The configuration-file creator.
//
// Names are typed as on this system: a slash or a backslash separates
// directories, and every part is matched without regard to letter case, as
// the door matches the names it reads. A directory is tested without leaving
// the current one, so a refused answer never changes where the next answer
// is taken from.
#include "setup/config_creator.h"

#include <array>

#include "platform/directories.h"
#include "setup/markup.h"
#include "setup/setup_menus.h"
#include "strings/letter_case.h"

namespace vorlan::setup {

namespace {

constexpr int kNameRow = 10;
constexpr int kInputCol = 10;
constexpr int kDoorPathRow = 12;
constexpr int kRyBbsRow = 14;
constexpr int kDorInfoNoteRow = 16;

struct ValueQuestion {
  const char* Prompt;
  bool Numeric;
};

// Lines 2 to 8 of the configuration file.
constexpr std::array<ValueQuestion, 7> kValueQuestions = {{
    {"@licfEnter number of turns per game", true},
    {"@licfEnter number of days to keep inactive games", true},
    {"@licfEnter number of days to keep inactive users", true},
    {"@licfEnter times a user can challenge computer", true},
    {"@licfEnter total games a player can be involved in", true},
    {"@licfEnter number of idle minutes allowed.", true},
    {"@licfEnter name of BBS", false},
}};

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The directory part of a name: up to its last separator, which is dropped.
std::string DirectoryPart(const std::string& name) {
  std::size_t last = name.find_last_of("/\\");
  if (last == std::string::npos) return {};
  if (last == 0) return name.substr(0, 1);  // the root directory
  return name.substr(0, last);
}

// Asks for the directory of the drop file until it exists; returns it
// upper-cased and ready to take the file's name (empty: the door's own
// directory).
std::string AskDoorDirectory(LocalScreen& screen) {
  std::string path;
  for (;;) {
    AskOnTwoRows(screen, kDoorPathRow, kInputCol, "@licfEnter path only of door file to use",
                 kInputCol, kInputCol, path);
    strings::UpperString(path);
    std::string tested = path;
    if (tested.size() > 1 && IsSeparator(tested.back())) tested.pop_back();
    bool found = path.empty() || platform::IsEnterableDirectory(tested);
    ClearScreen(screen);
    if (found) break;
  }
  if (!path.empty() && !IsSeparator(path.back())) {
    // The separator the sysop writes; a backslash as the door has always
    // written it, unless the path is written with slashes only.
    bool slashes_only = path.find('\\') == std::string::npos && path.find('/') != std::string::npos;
    path += slashes_only ? '/' : '\\';
  }
  return path;
}

}  // namespace

std::string AskFileToCreate(LocalScreen& screen, int prompt_col, std::string_view prompt,
                            std::string_view ending) {
  std::string name;
  for (;;) {
    AskOnTwoRows(screen, kNameRow, prompt_col, prompt, kInputCol, kInputCol, name);
    std::string dir = DirectoryPart(name);
    if (!dir.empty() && !platform::IsEnterableDirectory(dir)) continue;
    strings::UpperString(name);
    if (!name.ends_with(ending)) continue;
    std::string path = platform::ResolvePath(name);
    if (platform::IsEnterableDirectory(path)) continue;  // a directory of that name
    return path;
  }
}

void CreateConfig(LocalScreen& screen) {
  ClearScreen(screen);
  std::string path = AskFileToCreate(
      screen, 8,
      "@licfEnter path\\filename.ext of CFG file to create@lirf(@lgrfName must have ext of "
      ".CFG@lirf)",
      "CFG");
  platform::TextWriter file;
  file.Create(path);

  std::string door_dir = AskDoorDirectory(screen);
  if (YesNo(screen, kInputCol, kRyBbsRow, "@licfAre you a RyBBS SYSOP@lgrf?")) {
    file.WriteLine(door_dir + "CURRUSER");
  } else {
    GotoRowCol(screen, kDorInfoNoteRow, kInputCol);
    file.WriteLine(door_dir + "DORINFO1.DEF");
    WriteMarkup(screen, "@licfVORLAN will search for DORINFO1.DEF");
    ReadLocalKey(screen);
  }
  AskConfigValues(screen, file);
  file.Close();
}

void AskConfigValues(LocalScreen& screen, platform::TextWriter& file) {
  ClearScreen(screen);
  for (const ValueQuestion& q : kValueQuestions) {
    std::string answer;
    PromptConfirm(screen, q.Prompt, answer, q.Numeric);
    file.WriteLine(answer);
  }
}

}  // namespace vorlan::setup
