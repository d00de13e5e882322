// Keys from both keyboards, the caller's and the sysop's, and the line editor.
// The caller's keys come the way door.Line says he is (none in a local call).
//
// The sysop's F1 ends the door at once and F2 hangs up the caller; both work
// at every prompt, because every key is read through ReadKeyFrom.
#pragma once

#include <cstdint>
#include <string>

#include "doorkit/door_context.h"

namespace vorlan::doorkit {

inline constexpr uint8_t kKeyF1 = 59;
inline constexpr uint8_t kKeyF2 = 60;
inline constexpr uint8_t kKeyF3 = 61;
inline constexpr uint8_t kKeyEnter = 13;
inline constexpr uint8_t kKeyBackspace = 8;

// True when a key waits on either side; `local_key` tells whether the local
// keyboard has one. Nothing is consumed, but the caller's bytes are taken
// into door.CallerKeys to decode his terminal's key sequences: a cursor or
// function key that arrives whole is one key, and only F3 means anything.
bool KeyReady(DoorContext& door, bool& local_key);

// Reads one key from the side `local_key` names and carries out the sysop keys.
// The extended keys that mean something (the local F1, F2 and F3, the
// caller's F3) are returned as their scan codes; `extended` (when given)
// tells the caller it was one. The others, on either side, are no key at
// all: KeyReady never reports them, and a read that meets only such keys
// answers 0, a key to ignore. DEL is read as a backspace.
uint8_t ReadKeyFrom(DoorContext& door, bool local_key, bool* extended = nullptr);

// The first non-zero key from either side; blocks without using the CPU.
uint8_t WaitKey(DoorContext& door, bool& local_key);

// One pass of a prompt's wait: the key WaitKey reads when one is ready;
// otherwise 0 after sleeping until a key comes or the minute turns, so that
// the prompt's minute tick runs on time.
uint8_t KeyOrIdleWait(DoorContext& door);

// The line editor: reads a line into `s` (without the Enter), echoing to both
// sides, wrapping long input at a word boundary, keeping the status line
// current and ending the call after IdleMinutes minutes without a key. A
// backspace erases on both screens; other control keys are neither stored
// nor echoed.
void InputLine(DoorContext& door, uint8_t start_col, uint8_t start_row, std::string& s);

}  // namespace vorlan::doorkit
