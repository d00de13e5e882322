// The guessing turn's rules: the pattern, the letters and the points.
#include "game/turn.h"

#include <algorithm>
#include <utility>

#include "game/dictionary.h"

namespace vorlan::game {

Turn::Turn(const std::string& word, std::string definition) : Definition(std::move(definition)) {
  for (char c : word) {
    // A dropped character goes from both strings, so Word and Pattern stay the same length and
    // Guess can use one index for both.
    if (!IsWordChar(c)) continue;
    Word += c;
    Pattern += (c == ' ' || c == '-') ? c : '_';
  }
  if (Pattern.empty()) {
    Pattern = "_____";
    Word = "SORRY";
    Definition = "Must of been a bad word in there?";
  }
}

Turn::Letter Turn::Guess(char letter) {
  ++GuessNumber;
  const std::size_t left = Available.find(letter);
  // A repeat has already raised GuessNumber but leaves Penalty and Misses alone.
  if (left == std::string::npos) return Letter::AlreadyUsed;
  Available.erase(left, 1);
  bool held = false;
  for (std::size_t i = 0; i < Word.size(); ++i) {
    if (Word[i] != letter) continue;
    Pattern[i] = letter;
    if (held) ++Penalty;
    held = true;
  }
  if (held) return Letter::Held;
  ++Penalty;
  ++Misses;
  return Letter::Missed;
}

int8_t Turn::Points() const {
  if (Lost()) return 0;
  // The cast keeps the subtraction signed, so a penalty above twice the length goes negative and
  // is raised to 5 instead of wrapping.
  return static_cast<int8_t>(std::max(kMinimumPoints, 2 * static_cast<int>(Word.size()) - Penalty));
}

int8_t Turn::LeavingPenalty() const {
  // Guess takes a letter out of Available once, so repeats add nothing here.
  const auto tried = static_cast<int>(26 - Available.size());
  return static_cast<int8_t>(std::max(kMinimumPoints, 2 * tried));
}

}  // namespace vorlan::game
