// The main menu: one line of choices worded for the caller's situation.
#pragma once

#include <string>

#include "call/call_state.h"

namespace vorlan::driver {

struct MenuVariant {
  const char* Letters;
  bool NoteLine;  // "It is not your turn yet ..." before the menu
  const char* Text;
};

// The variant for a caller in `game_count` games, with or without an open game
// of someone else, and whether it is the caller's turn in one of his games.
const MenuVariant& ChooseMenuVariant(int16_t game_count, bool open_game_available, bool your_turn);

// Loads the game table, empties the caller's own games file when this call
// has written one, picks the variant, sets MenuLetters and shows the menu
// (the note line first where the variant has one), leaving the cursor at the
// end of its last line.
void ShowMainMenu(call::CallState& cs);

// Sends a menu text: wrapped at 78 columns, choice letters coloured, the
// last line without a line end.
void SendMenuText(call::CallState& cs, const std::string& text);

}  // namespace vorlan::driver
