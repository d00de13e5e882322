// The rules of one guessing turn, apart from its screen: the word and the
// pattern the guesser sees, the letters left, the misses, and the points the
// turn is worth. The guessing turn's screen asks it and draws the answers.
#pragma once

#include <cstdint>
#include <string>

namespace vorlan::game {

// The gallows has eleven parts; the eleventh miss loses the word.
inline constexpr uint8_t kLastBodyPart = 11;
// The fewest points a guessed word earns, and the least a turn left
// unfinished costs.
inline constexpr int kMinimumPoints = 5;

struct Turn {
  // A turn on `word`: its letters, spaces and hyphens are kept, a letter
  // showing as "_" until it is guessed, a space or hyphen as itself. A word
  // with none of them is played as SORRY, with a definition that says so.
  Turn(const std::string& word, std::string definition);

  enum class Letter { AlreadyUsed, Held, Missed };

  // One guess of an upper-case letter A-Z; every guess counts for the
  // prompt's number. A letter not yet tried is revealed wherever the word
  // holds it (each occurrence after the first costs a point) or is a miss
  // (a point, and the next part of the gallows).
  Letter Guess(char letter);

  // The guesser gives the word up: it is lost as it stands.
  void Concede() { Misses = kLastBodyPart; }

  bool Lost() const { return Misses >= kLastBodyPart; }
  bool Over() const { return Lost() || Pattern == Word; }

  // A guessed word earns twice its length less the penalty, at least 5; a
  // lost one nothing.
  int8_t Points() const;

  // What leaving the turn unfinished costs: two points a letter tried, at
  // least 5.
  int8_t LeavingPenalty() const;

  std::string Word;
  std::string Definition;
  std::string Pattern;
  std::string Available = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  uint8_t Misses = 0;
  int Penalty = 0;
  int GuessNumber = 1;
};

}  // namespace vorlan::game
