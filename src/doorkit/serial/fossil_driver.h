// The FOSSIL driver interface (INT 14h functions 00h to 06h) and the port
// operations that choose between it and the built-in UART driver.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc.h"

namespace vorlan::doorkit {

// The FOSSIL state of the call: the 0-based port handed to the driver in
// DX, the one register block of every call, and what the calls returned.
struct FossilState {
  uint8_t FossilPort = 0;
  platform::Registers Regs;
  uint16_t FossilStatusWord = 0;
  uint8_t Revision = 0;
  uint8_t HighestFunction = 0;
};
FossilState& Fossil();

void FossilSetParams(uint8_t params);
void FossilSendChar(char ch);
uint8_t FossilReadChar();
void FossilStatus();
bool FossilInit();
void FossilDeinit();
void FossilLowerDtr();
bool FossilCharReady();
void FossilSendString(std::string_view s);
void FossilSendLine(std::string_view s);

// The line-parameter byte of function 00h: speed in bits 7-5, parity in
// bits 4-3, one stop bit, eight data bits. A speed the driver has no code
// for leaves the speed bits 0, which the driver takes as 19200.
uint8_t FossilParamByte(uint16_t speed, uint8_t parity_code);

// Opens the caller's port: through the FOSSIL driver when `fossil` is true and
// one answers, else through the UART driver (and `fossil` becomes false).
void OpenPort(bool& fossil, uint8_t port, uint16_t speed, uint8_t parity_code, uint16_t& status);
void ClosePort(bool fossil);
// Hangs up the caller by lowering DTR.
void DropCarrier(bool fossil);

}  // namespace vorlan::doorkit
