// Output helpers of the call state: the door kit's operations with the call's routing flags.
#include "call/call_state.h"

#include "doorkit/output.h"
#include "doorkit/paged_write.h"
#include "doorkit/status_line.h"
#include "platform/host_line.h"

namespace vorlan {

CallState::CallState(platform::Console& console, CallerPort& port, platform::Clock& clock)
    : CallRecords(clock), Door(console, port, clock) {
  Waits.Tell = [this](const std::string& line) { SendLine(line); };
}

void CallState::SendText(std::string_view s) {
  vorlan::SendText(Door, Fossil(), Local(), true, s);
}
void CallState::SendLine(std::string_view s) {
  vorlan::SendLine(Door, Fossil(), Local(), true, s);
}
void CallState::GotoXY(int16_t row, int16_t col) {
  AnsiGotoXY(Door, Fossil(), Local(), true, row, col);
}
void CallState::ClearEol() {
  AnsiClearEol(Door, Fossil(), Local(), true);
}
void CallState::ClearScreen() {
  AnsiClearScreen(Door, Fossil(), Local(), true);
}
void CallState::ClearLines(uint8_t first_row, uint8_t col, uint8_t end_row) {
  AnsiClearLines(Door, Fossil(), Local(), true, first_row, col, end_row);
}
void CallState::Right(int16_t n) {
  AnsiRight(Door, Fossil(), Local(), true, n);
}
void CallState::Down(int16_t n) {
  AnsiDown(Door, Fossil(), Local(), true, n);
}
void CallState::LineStart() {
  AnsiLineStart(Door, Fossil(), Local(), true);
}

void CallState::ReportTrouble(const std::string& text) {
  vorlan::SendLine(Door, Fossil(), true, true, text);  // the local screen only
  if (platform::StdioIsCallerLine()) platform::WriteToStandardError(text);
  Troubles.push_back(text);
}

void CallState::PausePrompt() {
  bool Stop = false;
  bool NonStop = false;
  PagedWrite(Door, kPageLines, Port(), Fossil(), Local(), true, Door.Info.AnsiCaller ? 1 : 0, Stop,
             NonStop);
}

void CallState::ShowStatus() {
  ShowStatusLine(Door, Door.Info, MinutesLeft(Door));
}

}  // namespace vorlan
