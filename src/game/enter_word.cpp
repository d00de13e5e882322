// The word dialog: its questions, their colours and line ends, and the search.
#include "game/enter_word.h"

#include <string>
#include <vector>

#include "doorkit/door_context.h"
#include "doorkit/highlight_key.h"
#include "doorkit/keys.h"
#include "doorkit/status_line.h"
#include "game/dictionary.h"
#include "game/prompt_area.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"

namespace vorlan::game {

namespace {

constexpr uint8_t kPromptTop = 10;
constexpr uint8_t kPromptEnd = 24;  // rows up to 23 belong to the prompt area
// The heading or "Try again: " stands on row 10, and the definition is typed on the row below it.
constexpr uint8_t kDefinitionRow = 11;

// The cursor is left at the top left corner of the area, and the texts that follow a clear start
// there without placing themselves.
void ClearPromptArea(call::CallState& cs, const LayoutGeometry& g) {
  cs.ClearLines(kPromptTop, g.Left, kPromptEnd);
}

// Moves a line right in the half layout: continuation lines always, the
// first one too for the questions that follow the caller's own entry.
void IndentLine(call::CallState& cs, const LayoutGeometry& g, std::size_t i, bool first_too) {
  // After a line end the cursor is in column 1, so a move of 40 brings the text to column 41. A
  // first line sent straight after ClearPromptArea is already in place and must not be moved.
  if (g.Indent != 0 && (i > 0 || first_too)) cs.Right(g.Indent);
}

void ReadLine(call::CallState& cs, const LayoutGeometry& g, uint8_t row, std::string& text) {
  if (g.Indent != 0) cs.Right(g.Indent);
  InputLine(cs.Door, g.Left, row, text);
}

char AskEnterOrPick(call::CallState& cs, const LayoutGeometry& g) {
  ClearPromptArea(cs, g);
  cs.SendText(strings::kBold);
  // At a width of 39 the first line ends after "opponent to ", which is 36 characters; "guess,or"
  // would not fit any more.
  std::vector<std::string> lines =
      PromptLines("[E]nter a word for your opponent to guess,or [C]omputer pick ", g.Width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The keys are coloured after the text is split, so that escape sequences do not count towards
    // the width. Both are tried on each line, because the layout decides which line a key falls
    // on.
    doorkit::HighlightKey('E', lines[i]);
    doorkit::HighlightKey('C', lines[i]);
    IndentLine(cs, g, i, false);
    cs.SendLine(lines[i]);
  }
  return WaitForAnswer(cs, 'E', 'C');
}

char AskPickedWord(call::CallState& cs, const LayoutGeometry& g, const std::string& word) {
  ClearPromptArea(cs, g);
  cs.SendText(strings::kBold);
  std::vector<std::string> lines =
      PromptLines("Computer picked " + word + " Is this ok(Y/N)", g.Width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The word is coloured before the line gets its own cyan in front and its reset behind, so
    // ColourWord sees plain text.
    ColourWord(lines[i], word);
    IndentLine(cs, g, i, false);
    cs.SendLine(strings::kCyan + lines[i] + strings::kReset);
  }
  return WaitForAnswer(cs, 'Y', 'N');
}

// A red notice in a fresh prompt area, every line ended.
void ShowNotice(call::CallState& cs, const LayoutGeometry& g, const std::string& text) {
  ClearPromptArea(cs, g);
  cs.SendText(strings::kBold);
  std::vector<std::string> lines = PromptLines(text, g.Width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    IndentLine(cs, g, i, false);
    cs.SendLine(strings::kRed + lines[i] + strings::kReset);
  }
}

char AskWordCorrect(call::CallState& cs, const LayoutGeometry& g, const std::string& word) {
  std::vector<std::string> lines =
      PromptLines("You entered \"" + word + "\", is this correct(Y/N)?", g.Width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    ColourWord(line, word);
    // The last line gets no line end, so the cursor waits right behind the question.
    bool last = i + 1 == lines.size();
    if (i == 0) {
      // In the full layout a short question is a single line, both first and last, and gets its
      // colours here. A last line after others gets none of its own: no reset has been sent, so it
      // goes on in the colour of the line before.
      line.insert(0, std::string(strings::kBold) + strings::kCyan);
    } else if (!last) {
      line.insert(0, strings::kCyan);
    }
    IndentLine(cs, g, i, true);
    if (last) {
      cs.SendText(line + strings::kReset);
    } else {
      cs.SendLine(line);
    }
  }
  return WaitForAnswer(cs, 'Y', 'N');
}

char AskAddWord(call::CallState& cs, const LayoutGeometry& g) {
  std::vector<std::string> lines = PromptLines(
      " Word not found in dictionairy. Would you like to add it to dictionairy?(Y/N)", g.Width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Unlike AskWordCorrect, each line carries its own colours and reset and depends on no line
    // before it.
    std::string line = std::string(strings::kBold) + strings::kCyan + lines[i] + strings::kReset;
    IndentLine(cs, g, i, true);
    if (i + 1 < lines.size()) {
      cs.SendLine(line);
    } else {
      cs.SendText(line);
    }
  }
  return WaitForAnswer(cs, 'Y', 'N');
}

char AskDefinitionCorrect(call::CallState& cs, const LayoutGeometry& g,
                          const std::string& definition) {
  std::vector<std::string> lines =
      PromptLines("You entered \"" + definition + "\" is this correct(Y/N)?", g.Width);
  // Two characters tell the opening quote from the closing one. For "A round fruit" the opening
  // quote is followed by "A " and the closing one by " i".
  const std::string opening = definition.substr(0, 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // Only the first quote of a line is looked at. When the whole question fits on one line, the
    // green therefore runs on past the closing quote; when the closing quote falls on a later
    // line, it turns that line cyan.
    std::size_t quote = line.find('"');
    if (quote != std::string::npos) {
      // Green starts where the definition does; a quote that closes it
      // turns the rest of the question back to cyan.
      if (line.compare(quote + 1, 2, opening) == 0) {
        line.insert(quote + 1, strings::kGreen);
      } else {
        line.insert(quote, strings::kCyan);
      }
    }
    // This goes in last, since text put in front earlier would move the position of the quote.
    if (i == 0) line.insert(0, std::string(strings::kBold) + strings::kCyan);
    IndentLine(cs, g, i, true);
    if (i + 1 < lines.size()) {
      cs.SendLine(line);
    } else {
      cs.SendText(line + strings::kReset);
    }
  }
  return WaitForAnswer(cs, 'Y', 'N');
}

// The computer's pick, asked about until the caller accepts one. Answers
// false when the dictionary has nothing to pick.
bool ComputerPick(call::CallState& cs, const LayoutGeometry& g, data::DictionaryEntry& slot) {
  // Seeding happens once, before the loop, so each refusal draws the next pick instead of starting
  // the picks over.
  ReseedPicks(cs.Door.Clock);
  char answer = 'N';
  while (answer != 'Y') {
    cs.SendLine("");
    if (!PickRandomWord(slot)) {
      ShowNotice(cs, g, kNoWordsMessage);
      // ShowNotice ended its last line, so the pause prompt has to be moved right again in the
      // half layout.
      if (g.Indent != 0) cs.Right(g.Indent);
      cs.PausePrompt();
      return false;
    }
    answer = AskPickedWord(cs, g, slot.Word);
  }
  return true;
}

// The typed word: read until it keeps the rules and the caller confirms it;
// it is left upper-cased in `slot`.Word.
void TypeWord(call::CallState& cs, const LayoutGeometry& g, data::DictionaryEntry& slot) {
  cs.SendLine("");
  if (g.Indent != 0) cs.Right(g.Indent);
  cs.SendLine(std::string(strings::kBold) + strings::kCyan + "Enter a word for oponent to guess" +
              strings::kReset);
  char answer = 'N';
  while (answer != 'Y') {
    std::string line;
    ReadLine(cs, g, 0, line);
    // A refused line is read again without reaching the confirmation. An empty line passes the
    // check.
    while (!IsValidWord(line)) {
      cs.SendLine(" ");
      ShowNotice(cs, g, " Improper input, enter word with no punctuation");
      ReadLine(cs, g, 0, line);
    }
    cs.SendLine(" ");
    // IsValidWord judges no more than 25 characters, so a longer line can get this far and is cut
    // to what a record holds.
    slot.Word = line.substr(0, data::kWordCapacity);
    answer = AskWordCorrect(cs, g, slot.Word);
    if (answer == 'N') {
      if (g.Indent != 0) cs.Right(g.Indent);
      ClearPromptArea(cs, g);
      cs.SendLine(std::string(strings::kBold) + strings::kCyan + "Try again: " + strings::kReset);
    }
    // This comes after the question, which shows the word as typed. LookUp needs it in capitals,
    // because the search tells "apple" from "APPLE".
    strings::UpperString(slot.Word);
  }
}

// The caller's proposal for the dictionary: a definition, confirmed, then
// appended to newword.dat.
void ProposeWord(call::CallState& cs, const LayoutGeometry& g, data::DictionaryEntry& slot) {
  cs.SendLine(" ");
  ClearPromptArea(cs, g);
  cs.SendLine(std::string(strings::kBold) + strings::kCyan + "Enter the definition of," +
              strings::kGreen + slot.Word + strings::kReset);
  char answer = 'N';
  while (answer != 'Y') {
    std::string entry;
    ReadLine(cs, g, kDefinitionRow, entry);
    cs.SendLine(" ");
    // The text is cut before the question is asked, so the caller confirms exactly what will be
    // appended.
    slot.Definition = entry.substr(0, data::kDefinitionCapacity);
    answer = AskDefinitionCorrect(cs, g, slot.Definition);
    if (answer == 'N') {
      ClearPromptArea(cs, g);
      cs.SendLine("Try again: ");
    }
  }
  // The proposal goes to newword.dat, not to the dictionary, so EnterWord does not return it as
  // the chosen word but starts over.
  AppendNewWord(cs, slot);
}

// Looks the typed word up; when found, `slot` becomes the dictionary's record.
bool LookUp(call::CallState& cs, data::DictionaryEntry& slot) {
  std::string path = platform::FindFile(kDictionaryFileName);
  // A dictionary that does not exist is treated like a word that is not in it, and the caller may
  // still propose the word.
  if (path.empty()) return false;
  int32_t count = 0;
  {
    // The file is opened only for its count. The block ends its life before FindWord works on the
    // same path.
    platform::RecordFile file = platform::RecordFile::Open(path, data::kDictionaryEntrySize);
    count = file.RecordCount();
  }
  // An empty dictionary gives the range 0 to -1, in which nothing is found.
  const std::optional<FoundWord> found = FindWord(cs, slot, path, 0, count - 1);
  if (!found) return false;
  // On a miss the slot keeps the typed word, which ProposeWord then shows and stores.
  slot = found->Entry;
  return true;
}

void ShowFoundDefinition(call::CallState& cs, const LayoutGeometry& g,
                         const data::DictionaryEntry& slot) {
  ClearPromptArea(cs, g);
  std::string text = "The Definition of " + slot.Word + " is \"" + slot.Definition + "\"";
  SendDefinitionLines(cs, ColourDefinitionLines(text, slot.Word, g.Width), g.Indent);
  // The definition's last line has no line end. These moves put the pause prompt one row lower, in
  // column 2 of the full layout or 41 of the half.
  cs.Down(1);
  cs.LineStart();
  cs.Right(g.Left);
  cs.PausePrompt();
}

}  // namespace

LayoutGeometry GeometryOf(WordLayout layout) {
  if (layout == WordLayout::Half) return {40, 39, 40};
  return {1, 79, 0};
}

void EnterWord(call::CallState& cs, data::DictionaryEntry& slot, WordLayout layout) {
  const LayoutGeometry g = GeometryOf(layout);
  // Each round starts by checking the time left, so a caller who keeps refusing or proposing words
  // cannot go on past it. The loop is left by an accepted pick, a word found in the dictionary, or
  // the end of the program.
  for (;;) {
    cs.SendLine("");
    ClearPromptArea(cs, g);
    if (MinutesLeft(cs.Door) < 1) platform::EndProgram(platform::EndReason::TimeUsedUp);
    cs.ShowStatus();

    if (AskEnterOrPick(cs, g) == 'C') {
      if (ComputerPick(cs, g, slot)) return;
      continue;
    }

    TypeWord(cs, g, slot);
    ClearPromptArea(cs, g);
    cs.SendLine(" ");
    if (LookUp(cs, slot)) {
      ShowFoundDefinition(cs, g, slot);
      return;
    }
    // Either answer leads back to the first question, and the next pick or typed word replaces
    // what is in the slot.
    if (AskAddWord(cs, g) == 'Y') ProposeWord(cs, g, slot);
  }
}

}  // namespace vorlan::game
