// The call state's short ways to the door's line, the pause prompt and the status line.
#include "call/call_state.h"

#include "doorkit/door_context.h"
#include "doorkit/paged_write.h"
#include "doorkit/status_line.h"
#include "platform/host_line.h"

namespace vorlan::call {

// `Waits` is built in the base, before `Door` exists, so its teller is set only in the body. The
// lambda keeps `this`: a lock wait in the data layer thus reaches `SendLine`, and through it the
// door's line, for as long as this object lives.
CallState::CallState(platform::Console& console, doorkit::CallerPort& port, platform::Clock& clock)
    : CallRecords(clock), Door(console, port, clock) {
  Waits.Tell = [this](const std::string& line) { SendLine(line); };
}

void CallState::SendText(std::string_view s) {
  Door.Line.SendText(s);
}
void CallState::SendLine(std::string_view s) {
  Door.Line.SendLine(s);
}
void CallState::GotoXY(int16_t row, int16_t col) {
  Door.Line.GotoXY(row, col);
}
void CallState::ClearEol() {
  Door.Line.ClearEol();
}
void CallState::ClearScreen() {
  Door.Line.ClearScreen();
}
void CallState::ClearLines(uint8_t first_row, uint8_t col, uint8_t end_row) {
  Door.Line.ClearLines(first_row, col, end_row);
}
void CallState::Right(int16_t n) {
  Door.Line.Right(n);
}
void CallState::Down(int16_t n) {
  Door.Line.Down(n);
}
void CallState::LineStart() {
  Door.Line.LineStart();
}

// Goes round `SendLine` so that the caller does not see the text. Each report is appended, so the
// same trouble told twice is listed twice.
void CallState::ReportTrouble(const std::string& text) {
  Door.Line.LocalScreen().SendLine(text);  // the local screen only
  if (platform::StdioIsCallerLine()) platform::WriteToStandardError(text);
  Troubles.push_back(text);
}

void CallState::PausePrompt() {
  // Both flags are local: an answer given at one pause ends with it and cannot suppress the next
  // prompt.
  bool stop = false;
  bool non_stop = false;
  PagedWrite(Door, doorkit::kPageLines, Door.Info.AnsiCaller ? 1 : 0, stop, non_stop);
}

void CallState::ShowStatus() {
  ShowStatusLine(Door, Door.Info, MinutesLeft(Door));
}

}  // namespace vorlan::call
