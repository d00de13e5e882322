// Main menu variants, wrapping and colouring.
#include "driver/main_menu.h"

#include "bulletins/bulletin_file.h"
#include "bulletins/your_games.h"
#include "data/game_file.h"
#include "doorkit/highlight_key.h"
#include "doorkit/wrap_text.h"
#include "platform/files.h"

namespace vorlan::driver {

namespace {

// ChooseMenuVariant picks entries by index, so their order is fixed: 0 and 1 are for a caller in
// no games, 2 and 4 for one whose turn it is, 3 and 5 for one who has to wait. The lower of each
// pair is the one with an open game.
const MenuVariant kVariants[6] = {
    {"CSPEQH", false,
     "Would you like to [C]hallenge a user, [S]tart a new game, [P]lay against the computer"
     ", [E]xamine scores, get [H]elp, or [Q]uit"},
    {"SPEQH", false,
     "Would you like to [S]tart a new game, [P]lay against computer, [E]xamine scores, get "
     "[H]elp, or [Q]uit"},
    {"LSPECQH", false,
     "Would you like to P[L]ay game(s) you're involved in, [C]hallenge a user, [S]tart a new game,"
     " [P]lay against the computer, [E]xamine scores, get [H]elp, or [Q]uit"},
    {"SPECQH", true,
     "Would you like to [C]hallenge a user, [S]tart a new game,"
     " [P]lay against the computer, [E]xamine scores, get [H]elp, or [Q]uit"},
    {"LSPEQH", false,
     "Would you like to P[L]ay game(s) you're involved in, "
     "[S]tart a new game, [P]lay against the computer, [E]xamine scores, get [H]elp, or [Q]uit"},
    {"SPEQH", true,
     "Would you like to [S]tart a new game, [P]lay against the computer, [E]xamine scores, "
     "[H]elp, or [Q]uit"},
};

constexpr char kNoteLine[] = "\x1b[1m\x1b[33mIt is not your turn yet in game(s) you're involved in";
constexpr uint8_t kMenuWidth = 78;

}  // namespace

const MenuVariant& ChooseMenuVariant(int16_t game_count, bool open_game_available, bool your_turn) {
  if (game_count == 0) return open_game_available ? kVariants[0] : kVariants[1];
  if (game_count > 0 && open_game_available) return your_turn ? kVariants[2] : kVariants[3];
  // A negative count lands here even with an open game, so -1 without a turn gives entry 5, which
  // offers no challenge.
  return your_turn ? kVariants[4] : kVariants[5];
}

void SendMenuText(call::CallState& cs, const std::string& text) {
  doorkit::WrappedLines lines;
  // Wrapping comes before colouring, so the escape sequences do not count towards the 78 columns.
  doorkit::WrapText(text, lines, kMenuWidth);
  for (std::size_t i = 0; i < doorkit::kWrapLines && !lines[i].empty(); ++i) {
    std::string line = lines[i];
    for (char letter : {'L', 'S', 'C', 'P', 'E', 'H', 'Q'}) doorkit::HighlightKey(letter, line);
    // Only the first line sets bold cyan; it carries over to the later lines until the reset after
    // the last one.
    if (i == 0) line = "\x1b[1m\x1b[36m" + line;
    // Looking one line ahead finds the last line, and the bound check keeps i + 1 inside the array
    // when every line is used.
    if (i + 1 < doorkit::kWrapLines && !lines[i + 1].empty()) {
      cs.SendLine(line);
    } else {
      cs.SendText(line + "\x1b[0m");
    }
  }
}

void ShowMainMenu(call::CallState& cs) {
  CountGames(cs, cs.Door.Info.CallerName);
  // Emptying comes before WriteYourGames, which would otherwise have its new list wiped.
  if (!cs.YourGamesFileName.empty()) {
    bulletins::WriteBulletin(cs, cs.YourGamesFileName, "");  // emptied
  }
  // The caller's own games file is rewritten only for a caller in games; his
  // list is checked against the game file even when it names none.
  const bool your_turn = bulletins::WriteYourGames(cs, cs.CurrentUser);
  const MenuVariant& v =
      ChooseMenuVariant(cs.CurrentUser.GameCount, cs.OpenGameAvailable, your_turn);
  cs.MenuLetters = v.Letters;
  if (v.NoteLine) cs.SendLine(kNoteLine);
  SendMenuText(cs, v.Text);
}

}  // namespace vorlan::driver
