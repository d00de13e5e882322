// The one route of the call's output: where the caller is, and the local
// screen beside him. The door's context holds one as `Line`, so a screen call
// names only what it shows: `door.Line.SendText("...")`.
//
// Where the caller is: no caller in a local call (the context's
// Info.LocalMode), else his line, served by the FOSSIL driver (UseFossil) or
// by the UART driver, as which a descriptor or socket line answers too.
// Everything is also shown on the local screen (echo), unless a route made by
// WithoutEcho says otherwise.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorlan::doorkit {

struct DoorContext;

class DoorLine {
 public:
  explicit DoorLine(DoorContext& door) : door_(door) {}

  // The local screen only, whatever the call: the status line and the notes
  // for the sysop.
  DoorLine LocalScreen() const;
  // The caller only: nothing is echoed to the local screen.
  DoorLine WithoutEcho() const;

  // No caller: nothing goes to a driver.
  bool Local() const;
  // The caller's line is served by the FOSSIL driver (else the UART driver).
  bool ThroughFossil() const { return fossil_; }
  // Chosen once the port is opened: the FOSSIL word of the command line.
  void UseFossil(bool on) { fossil_ = on; }

  void SendText(std::string_view s) const;
  void SendLine(std::string_view s) const;
  void SendChar(char c) const;

  // The ANSI cursor operations.
  void SaveCursor() const;
  void RestoreCursor() const;
  void Right(int16_t n) const;
  // Moves left n columns, then writes seven blanks (the line editor relies on it).
  void Left(int16_t n) const;
  void ClearScreen() const;
  void ClearEol() const;
  void GotoXY(int16_t row, int16_t col) const;
  void LineStart() const;
  void Down(int16_t n) const;
  // Clears rows first_row .. end_row - 1 from column col to the end of the
  // line, then puts the cursor at first_row, col.
  void ClearLines(uint8_t first_row, uint8_t col, uint8_t end_row) const;

 private:
  // The bytes the caller's terminal is sent for `s`: `s` itself, or what
  // platform::ForTerminal makes of it, kept in `buffer`.
  std::string_view CallerBytes(std::string_view s, std::string& buffer) const;

  DoorLine(DoorContext& door, bool fossil, bool local_only, bool echo)
      : door_(door), fossil_(fossil), local_only_(local_only), echo_(echo) {}

  DoorContext& door_;
  bool fossil_ = false;
  bool local_only_ = false;
  bool echo_ = true;
};

}  // namespace vorlan::doorkit
