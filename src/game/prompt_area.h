// What the word dialog and the guessing turn share: the wait for a one-letter
// answer, the splitting of a text into the lines of the prompt area, and the
// colouring of a word's definition; and the red refusal the games' menus share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "call/call_state.h"
#include "strings/ansi_colours.h"

namespace vorlan::game {

// A message in red with the pause prompt under it.
void Refuse(call::CallState& cs, const std::string& text);

// Waits until a key whose upper case is `first` or `second` arrives and
// answers it upper-cased. Other keys are ignored without echo; the idle
// limit ends the program.
char WaitForAnswer(call::CallState& cs, char first, char second);

// The text split at `width` with WrapText: at most seven lines, up to the
// first empty one.
std::vector<std::string> PromptLines(std::string_view text, uint8_t width);

// Puts green before and cyan after the first occurrence of `word` in `line`;
// answers whether the word was there.
bool ColourWord(std::string& line, std::string_view word);

// The lines of a "definition of WORD is "..."" text, coloured: bold cyan
// from the start, the word green in the first line that holds it, and in
// each line holding a double quote a colour change at its first one (cyan
// before it when it ends the line, else green after it). The last line ends
// with the colour reset.
std::vector<std::string> ColourDefinitionLines(std::string_view text, std::string_view word,
                                               uint8_t width);

// Sends coloured definition lines: each but the last with a line end, the
// lines after the first moved right by `indent` columns when it is not 0.
void SendDefinitionLines(call::CallState& cs, const std::vector<std::string>& lines,
                         int16_t indent);

}  // namespace vorlan::game
