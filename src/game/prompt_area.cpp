// Answer keys, prompt lines and definition colours.
#include "game/prompt_area.h"

#include "doorkit/door_context.h"
#include "doorkit/keys.h"
#include "doorkit/status_line.h"
#include "doorkit/wrap_text.h"
#include "strings/letter_case.h"

namespace vorlan::game {

// Waits for one-letter answers and prepares a word's definition for the prompt area. Text is split
// first and coloured afterwards, so that colour codes do not count towards the width;
// SendDefinitionLines then sends the finished lines. Keys and output go through the call state,
// and nothing is kept between calls.
void Refuse(call::CallState& cs, const std::string& text) {
  cs.SendLine(std::string(strings::kBold) + strings::kRed + text + strings::kReset);
  cs.PausePrompt();
}

char WaitForAnswer(call::CallState& cs, char first, char second) {
  doorkit::DoorContext& door = cs.Door;
  StartWait(door);
  uint8_t key = 0;
  for (;;) {
    // Runs on each pass, also while no key arrives, so that the time limits are checked during the
    // wait.
    MinuteTickOrEnd(door);
    char up = strings::UpperChar(key);
    if (up == first || up == second) return up;
    if (const uint8_t next = KeyOrIdleWait(door); next != 0) key = next;
  }
}

std::vector<std::string> PromptLines(std::string_view text, uint8_t width) {
  doorkit::WrappedLines wrapped;
  doorkit::WrapText(text, wrapped, width);
  std::vector<std::string> lines;
  for (const std::string& line : wrapped) {
    if (line.empty()) break;
    lines.push_back(line);
  }
  return lines;
}

bool ColourWord(std::string& line, std::string_view word) {
  if (word.empty()) return false;
  std::size_t at = line.find(word);
  if (at == std::string::npos) return false;
  // The later position goes first; inserting the green first would shift the end of the word.
  line.insert(at + word.size(), strings::kCyan);
  line.insert(at, strings::kGreen);
  return true;
}

std::vector<std::string> ColourDefinitionLines(std::string_view text, std::string_view word,
                                               uint8_t width) {
  std::vector<std::string> lines = PromptLines(text, width);
  bool word_coloured = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    if (!word_coloured) word_coloured = ColourWord(line, word);
    std::size_t quote = line.find('"');
    if (quote != std::string::npos) {
      // A quote ending the line closes the definition and turns cyan itself; any other opens it,
      // with green starting behind it.
      if (quote + 1 == line.size()) {
        line.insert(quote, strings::kCyan);
      } else {
        line.insert(quote + 1, strings::kGreen);
      }
    }
    if (i == 0) line.insert(0, std::string(strings::kBold) + strings::kCyan);
  }
  if (!lines.empty()) lines.back() += strings::kReset;
  return lines;
}

void SendDefinitionLines(call::CallState& cs, const std::vector<std::string>& lines,
                         int16_t indent) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The first line starts wherever the caller left the cursor.
    if (i > 0 && indent != 0) cs.Right(indent);
    if (i + 1 < lines.size()) {
      cs.SendLine(lines[i]);
    } else {
      cs.SendText(lines[i]);
    }
  }
}

}  // namespace vorlan::game
