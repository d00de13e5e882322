// The colour markup of the setup utility's texts.
//
// Five characters set a colour: "@", a colour name of three letters and a
// selector, F for the text colour, B for the background, ^ for blinking
// text ("@licf" light cyan text, "@blab" black background). Names and
// selectors are read in either case. The colours set stay in force after
// the text, until the next markup changes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/local_screen.h"

namespace vorlan::setup {

// The code of a colour name in the PC's 16-colour palette, or kNotAColour.
inline constexpr uint8_t kNotAColour = 99;
uint8_t ColourCode(std::string_view name);

// Shows the text at the cursor, carrying out its markup. An "@" that does
// not start a colour name is shown as it is.
void WriteMarkup(LocalScreen& screen, std::string_view text);
void WriteMarkupLine(LocalScreen& screen, std::string_view text);

// Colours the first bracketed key of a text: brackets yellow, the key light
// red, the rest light cyan (unless no_trail). "(P)ause" becomes
// "@yelf(@lirfP@yelf)@licfause". A text without open_char followed by
// letter, or without letter followed by close_char after it, is left as it is.
void MarkupKey(char letter, char open_char, char close_char, bool no_trail, std::string& text);

}  // namespace vorlan::setup
