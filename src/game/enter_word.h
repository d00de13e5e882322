// The dialog in which a caller gives the word the opponent has to guess:
// typed and found in the dictionary, or picked at random by the computer.
// A typed word the dictionary lacks may be proposed, with a definition, for
// newword.dat; the caller is then asked again.
#pragma once

#include <cstdint>

#include "call/call_state.h"
#include "data/dictionary_entry.h"

namespace vorlan::game {

// Where the dialog is drawn: the full width when a game is started, the right
// half beside the gallows after a guessing turn. The prompt area runs from
// row 10 to row 23, from the layout's left column to the right edge.
enum class WordLayout { Full, Half };

struct LayoutGeometry {
  uint8_t Left;    // left column of the prompt area
  uint8_t Width;   // line width of its texts
  int16_t Indent;  // columns a continuation line is moved right (0: none)
};

LayoutGeometry GeometryOf(WordLayout layout);

// Runs the dialog until a word is chosen and leaves it, with its definition,
// in `slot`: always a dictionary record, the typed word as the dictionary
// holds it or the computer's pick.
void EnterWord(call::CallState& cs, data::DictionaryEntry& slot, WordLayout layout);

}  // namespace vorlan::game
