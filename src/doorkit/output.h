// Output to the caller and the local screen, and the ANSI cursor operations.
//
// Every operation takes the three routing flags in this order:
//   Fossil  the caller is reached through the FOSSIL driver (else the UART driver)
//   Local   local mode: there is no caller, nothing goes to a driver
//   Echo    also show the text on the local screen
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/door_context.h"

namespace vorlan {

void SendText(DoorContext& door, bool Fossil, bool Local, bool Echo, std::string_view S);
void SendLine(DoorContext& door, bool Fossil, bool Local, bool Echo, std::string_view S);
void SendChar(DoorContext& door, bool Fossil, bool Local, bool Echo, char Ch);

// The bytes the caller's terminal is sent for a text of the door's: a cursor
// home after every clear screen (today's terminals, unlike the ANSI-BBS ones,
// leave the cursor where it was), and for a UTF-8 terminal the CP437
// characters as UTF-8.
std::string ForCallerTerminal(std::string_view S, Charset charset);

// Letters a to z become A to Z; every other byte is left alone.
void UpperString(std::string& S);
// The same rule for one character (a key, a letter of a word).
char UpperChar(char c);
inline char UpperChar(uint8_t c) { return UpperChar(static_cast<char>(c)); }

void AnsiSaveCursor(DoorContext& door, bool Fossil, bool Local, bool Echo);
void AnsiRestoreCursor(DoorContext& door, bool Fossil, bool Local, bool Echo);
void AnsiRight(DoorContext& door, bool Fossil, bool Local, bool Echo, int16_t N);
// Moves left N columns, then writes seven blanks (the line editor relies on it).
void AnsiLeft(DoorContext& door, bool Fossil, bool Local, bool Echo, int16_t N);
void AnsiClearScreen(DoorContext& door, bool Fossil, bool Local, bool Echo);
void AnsiClearEol(DoorContext& door, bool Fossil, bool Local, bool Echo);
void AnsiGotoXY(DoorContext& door, bool Fossil, bool Local, bool Echo, int16_t Row, int16_t Col);
void AnsiLineStart(DoorContext& door, bool Fossil, bool Local, bool Echo);
void AnsiDown(DoorContext& door, bool Fossil, bool Local, bool Echo, int16_t N);
// Clears rows FirstRow .. EndRow - 1 from column Col to the end of the line,
// then puts the cursor at FirstRow, Col.
void AnsiClearLines(DoorContext& door, bool Fossil, bool Local, bool Echo, uint8_t FirstRow,
                    uint8_t Col, uint8_t EndRow);

}  // namespace vorlan
