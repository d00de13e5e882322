// The guessing turn: one player guesses the word of one slot of a game,
// letter by letter, while the gallows picture grows a part for every miss.
// Serves games between callers and games against the computer alike.
#pragma once

#include <cstdint>

#include "call/call_state.h"
#include "data/game_record.h"
#include "game/turn.h"

namespace vorlan::game {

// Which word is guessed: player two guesses WordForTwo (the word player one
// entered), player one guesses WordForOne. A game against the computer is
// played as player one.
enum GuessKind : uint8_t {
  kPlayerTwoGuesses = 1,
  kPlayerOneGuesses = 2,
};

// The game number of a game against the computer, which has no record.
inline constexpr int32_t kNoGameRecord = -1;

// What a played turn answers: Points is 0 after a lost word and 5 or more
// after a guessed one; GameOver is true when the caller conceded or the turn
// was the last of the game.
struct TurnOutcome {
  int8_t Points = 0;
  bool GameOver = false;
};

// Plays one turn on `game` (changed in memory only; the caller writes it back).
// Leaving the turn unfinished (idle at the letter prompt, no time left after
// a guess) costs a penalty, written to the user file and, for a stored game,
// the game file, and ends the program.
TurnOutcome GuessTurn(call::CallState& cs, data::GameRecord& game, int32_t game_number,
                      GuessKind kind);

// Sends the picture of body part `miss` (1-11).
void DrawBodyPart(call::CallState& cs, uint8_t miss);

// Sends an ANSI picture file of the current directory line by line, each
// line without its line end; a missing file is a run-time error.
void SendPicture(call::CallState& cs, const char* name);

// Takes `amount` from the guesser's score in the game, never below 0.
void DeductPoints(data::GameRecord& game, GuessKind kind, int8_t amount);

// Adds `points` to the caller's total, never past the largest total it holds.
void AddPoints(call::CallState& cs, int8_t points);

// The two players' names, scores and words entered, rows 3 to 6 from column 40.
void ShowScorePanel(call::CallState& cs, const data::GameRecord& game);

}  // namespace vorlan::game
