// The guessing turn, its gallows pictures, scoring and penalty.
#include "game/guess_turn.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/game_identity.h"
#include "data/user_file.h"
#include "doorkit/door_context.h"
#include "doorkit/keys.h"
#include "doorkit/status_line.h"
#include "game/dictionary.h"
#include "game/enter_word.h"
#include "game/prompt_area.h"
#include "game/turn.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"

namespace vorlan::game {

namespace {

constexpr const char* kBodyParts[kLastBodyPart] = {
    "head.ans",     "neck.ans",     "body.ans",     "leftleg.ans",  "rightleg.ans", "leftarm.ans",
    "rightarm.ans", "lefthand.ans", "rghthand.ans", "leftfoot.ans", "rightfot.ans"};
constexpr int16_t kRightHalf = 40;

// Screen places of the turn.
constexpr int16_t kLettersRow = 8;
constexpr int16_t kMessageRow = 9;
constexpr int16_t kPatternRow = 10;
constexpr int16_t kPromptRow = 11;
constexpr int16_t kResultRow = 12;
constexpr int16_t kPauseRow = 13;
constexpr int16_t kLettersCol = 30;
constexpr int16_t kPatternCol = 40;
constexpr int16_t kResultCol = 37;

std::string AvailableLine(const Turn& t) {
  return std::string(strings::kBold) + strings::kCyan + "Available letters are - " +
         strings::kGreen + t.Available + strings::kReset;
}

void ShowPrompts(call::CallState& cs, const Turn& t) {
  cs.GotoXY(kPromptRow, kPatternCol + 1);
  cs.SendText(std::string(strings::kBold) + strings::kCyan + " What is your #" + strings::kRed +
              std::to_string(t.GuessNumber) + strings::kCyan + " guess?-" + strings::kReset);
  cs.GotoXY(kLettersRow, kLettersCol);
  cs.SendText(AvailableLine(t));
  cs.GotoXY(kPatternRow, kPatternCol);
}

// Shows a message on row 9 with the pause prompt below it, then clears both
// again from the message's column.
void ShowPausedMessage(call::CallState& cs, int16_t col, const std::string& message) {
  cs.GotoXY(kMessageRow, col);
  cs.SendText(message);
  cs.GotoXY(kPromptRow, col);
  cs.PausePrompt();
  cs.GotoXY(kPromptRow, col);
  cs.ClearEol();
  cs.GotoXY(kMessageRow, col);
  cs.ClearEol();
  cs.GotoXY(kPatternRow, kPatternCol);
}

// Leaving a turn unfinished costs its leaving penalty from the caller's
// total and, in a stored game, the caller's score there. The word stays in
// its slot for the next call.
[[noreturn]] void LeaveTurn(call::CallState& cs, data::GameRecord& game, int32_t game_number,
                            GuessKind kind, const Turn& t, platform::EndReason reason,
                            std::string detail = {}) {
  const int8_t p = t.LeavingPenalty();
  cs.CurrentUser.TotalPoints = static_cast<int16_t>(std::max(0, cs.CurrentUser.TotalPoints - p));
  if (game_number >= 0) {
    // The record is still as it was read: the game is found by it, wherever
    // another node's removals have moved it. Both records change as one.
    const data::GameRecord as_read = game;
    DeductPoints(game, kind, p);
    StoreTurn(cs, game_number, as_read, game);
  } else {
    WriteUserRecord(cs);
  }
  platform::EndProgram(reason, std::move(detail));
}

// Waits for a word character. Other keys are answered with a message; "="
// (also the local F3 key) then asks whether the caller concedes. Answers 0
// when he does.
char WaitForLetter(call::CallState& cs, data::GameRecord& game, int32_t game_number, GuessKind kind,
                   const Turn& t) {
  doorkit::DoorContext& door = cs.Door;
  StartWait(door);
  for (;;) {
    // Unlike the other waits, the turn also ends when a minute change finds
    // the idle count past the limit, so a limit of 0 ends it at the first
    // change. It is judged only at a change: a pause prompt answered just
    // now may have left the count above 0.
    const uint16_t idle_before = door.IdleCount;
    MinuteTick(door);
    if (door.IdleCount != idle_before && door.IdleCount >= door.IdleMinutes) {
      LeaveTurn(cs, game, game_number, kind, t, platform::EndReason::Idle,
                std::to_string(door.IdleMinutes));
    }
    const auto key = static_cast<char>(KeyOrIdleWait(door));
    if (key == 0) continue;
    if (IsWordChar(key)) return key;
    StartWait(door);
    ShowPausedMessage(cs, kPatternCol,
                      std::string(strings::kBold) + strings::kRed +
                          "Incorrect input. Please enter a letter" + strings::kReset);
    if (key == '=') {
      cs.GotoXY(kPatternRow, kPatternCol);
      cs.SendText(std::string(strings::kBold) + strings::kCyan + "F3=concede");
      cs.SendLine(std::string(strings::kBold) + strings::kCyan + "Concede(Y/N)");
      if (WaitForAnswer(cs, 'Y', 'N') == 'Y') return 0;
      StartWait(door);
    }
  }
}

// What one letter did: a miss draws the next body part; either way the
// available letters are shown again without it.
void ShowLetter(call::CallState& cs, const Turn& t, Turn::Letter outcome) {
  if (outcome == Turn::Letter::Missed) {
    DrawBodyPart(cs, t.Misses);
    cs.GotoXY(kPatternRow, kPatternCol);
  }
  cs.GotoXY(kLettersRow, kLettersCol);
  cs.ClearEol();
  cs.SendText(AvailableLine(t));
  cs.GotoXY(kPatternRow, kPatternCol);
}

void ShowOutcome(call::CallState& cs, const Turn& t, int8_t points) {
  if (!t.Lost()) {
    cs.GotoXY(kResultRow, kResultCol);
    cs.ClearEol();
    cs.GotoXY(kResultRow, kResultCol);
    cs.SendText(std::string(strings::kBold) + strings::kCyan + "Congratulations! You just gained " +
                strings::kGreen + std::to_string(points) + strings::kCyan + " Points" +
                strings::kReset);
  } else {
    cs.GotoXY(kPromptRow, kPatternCol + 1);
    cs.ClearEol();
    cs.GotoXY(kPromptRow, kPatternCol + 1);
    cs.SendText(std::string(strings::kBold) + strings::kRed + "Better luck next time!" +
                strings::kReset);
    cs.GotoXY(kResultRow, kPatternCol);
    cs.SendText(std::string(strings::kBold) + strings::kCyan + "The word was " + strings::kGreen +
                t.Word + strings::kReset);
  }
  cs.GotoXY(kPauseRow, kPatternCol + 1);
  cs.PausePrompt();
  cs.ClearLines(10, kResultCol, 24);

  std::string text = data::DefinitionText(t.Word, t.Definition);
  SendDefinitionLines(cs, ColourDefinitionLines(text, t.Word, data::kDefinitionColumns),
                      kRightHalf);
  cs.Down(1);
  cs.LineStart();
  cs.Right(kRightHalf);
  cs.PausePrompt();
  cs.ClearLines(10, kResultCol, 24);
}

int16_t Add(int16_t score, int8_t points) {
  return static_cast<int16_t>(score + points);
}

}  // namespace

void SendPicture(call::CallState& cs, const char* name) {
  const std::string path = platform::ResolvePath(name);
  // A picture that cannot be read as one is left out, and the turn goes on.
  if (const std::string trouble = platform::TextFileTrouble(path); !trouble.empty()) {
    cs.ReportTrouble(trouble);
    return;
  }
  platform::TextReader picture;
  picture.Open(path);
  while (!picture.Eof()) cs.SendText(picture.ReadLine());
  picture.Close();
}

void DrawBodyPart(call::CallState& cs, uint8_t miss) {
  if (miss < 1 || miss > kLastBodyPart) return;
  SendPicture(cs, kBodyParts[miss - 1]);
}

void DeductPoints(data::GameRecord& game, GuessKind kind, int8_t amount) {
  int16_t& score = kind == kPlayerTwoGuesses ? game.PlayerTwoScore : game.PlayerOneScore;
  score = static_cast<int16_t>(std::max(0, score - amount));
}

void AddPoints(call::CallState& cs, int8_t points) {
  cs.CurrentUser.TotalPoints = static_cast<int16_t>(
      std::min<int>(std::numeric_limits<int16_t>::max(), cs.CurrentUser.TotalPoints + points));
}

void ShowScorePanel(call::CallState& cs, const data::GameRecord& game) {
  const auto line = [&cs](int16_t row, const std::string& text) {
    cs.GotoXY(row, kPatternCol);
    cs.SendLine(text);
  };
  const std::string bold_cyan = std::string(strings::kBold) + strings::kCyan;
  line(3, bold_cyan + "Player one:" + strings::kGreen + game.PlayerOne.substr(0, 17) +
              strings::kCyan + " score:" + strings::kGreen + std::to_string(game.PlayerOneScore));
  line(4, bold_cyan + "words entered:" + strings::kGreen + std::to_string(game.PlayerOneWords));
  line(5, bold_cyan + "Player two:" + strings::kGreen + game.PlayerTwo.substr(0, 17) +
              strings::kCyan + " score:" + strings::kGreen + std::to_string(game.PlayerTwoScore));
  line(6, bold_cyan + "words entered:" + strings::kGreen + std::to_string(game.PlayerTwoWords));
}

TurnOutcome GuessTurn(call::CallState& cs, data::GameRecord& game, int32_t game_number,
                      GuessKind kind) {
  if (MinutesLeft(cs.Door) < 1) platform::EndProgram(platform::EndReason::TimeUsedUp);
  cs.ShowStatus();
  TurnOutcome outcome;

  const data::DictionaryEntry& slot = kind == kPlayerTwoGuesses ? game.WordForTwo : game.WordForOne;
  Turn t(slot.Word, slot.Definition);

  SendPicture(cs, "noose.ans");
  cs.GotoXY(kPatternRow, kPatternCol);
  cs.SendText(strings::kBold + t.Pattern);

  while (!t.Over()) {
    ShowPrompts(cs, t);
    const char key = WaitForLetter(cs, game, game_number, kind, t);
    if (key == 0) {
      // Conceded: the word is lost as it stands.
      outcome.GameOver = true;
      t.Concede();
      break;
    }
    if (key == ' ' || key == '-') continue;
    const char l = strings::UpperChar(key);
    const Turn::Letter guessed = t.Guess(l);
    if (guessed == Turn::Letter::AlreadyUsed) {
      ShowPausedMessage(cs, kLettersCol,
                        std::string(strings::kBold) + strings::kCyan + "Letter " + strings::kRed +
                            l + strings::kCyan + " already used. Please enter another letter" +
                            strings::kReset);
    } else {
      ShowLetter(cs, t, guessed);
    }
    cs.SendText(std::string(strings::kBold) + strings::kCyan + t.Pattern + strings::kReset);
    cs.Down(1);
    if (MinutesLeft(cs.Door) < 1) {
      LeaveTurn(cs, game, game_number, kind, t, platform::EndReason::TimeUsedUp);
    }
    cs.ShowStatus();
  }

  const int8_t points = t.Points();
  outcome.Points = points;
  ShowOutcome(cs, t, points);

  if (kind == kPlayerTwoGuesses) {
    game.PlayerTwoScore = Add(game.PlayerTwoScore, points);
    cs.Door.Line.LocalScreen().SendLine("");  // the local screen only
    game.PlayerTwoDate = cs.Today.DateText;
    game.PlayerTwoDay = cs.Today.DayOfYear;
    ++game.PlayerTwoWords;
    EnterWord(cs, game.WordForOne, WordLayout::Half);
    game.WordForTwo = {};
  } else {
    game.PlayerOneScore = Add(game.PlayerOneScore, points);
    game.PlayerOneDate = cs.Today.DateText;
    game.PlayerOneDay = cs.Today.DayOfYear;
    ++game.PlayerOneWords;
    if (cs.Settings.TurnsPerGame > game.PlayerTwoWords) {
      EnterWord(cs, game.WordForTwo, WordLayout::Half);
    } else {
      outcome.GameOver = true;
    }
    game.WordForOne = {};
  }
  return outcome;
}

}  // namespace vorlan::game
