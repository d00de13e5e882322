// The FOSSIL driver interface and the choice of driver for a call.
#include "doorkit/serial/fossil_driver.h"

#include "doorkit/serial/uart_driver.h"

namespace vorlan::doorkit {

namespace {

constexpr uint8_t kSetParams = 0x00;
constexpr uint8_t kSendChar = 0x01;
constexpr uint8_t kReadChar = 0x02;
constexpr uint8_t kStatus = 0x03;
constexpr uint8_t kInit = 0x04;
constexpr uint8_t kDeinit = 0x05;
constexpr uint8_t kDtr = 0x06;
constexpr uint16_t kReceivedDataAvailable = 0x0100;
constexpr uint8_t kEightDataBits = 0x03;

// Every driver call goes through here with the port in DX and the function number in AH. AL is
// left as it stands, so a function that takes a parameter must have it loaded before this is
// called. The driver's answer comes back in the same register block, so it must be read before the
// next call overwrites it.
void Call(uint8_t function) {
  FossilState& f = Fossil();
  f.Regs.SetAH(function);
  f.Regs.DX = f.FossilPort;
  platform::Int14(f.Regs);
}

struct SpeedBits {
  uint16_t Speed;
  uint8_t Bits;
};
constexpr SpeedBits kSpeedBits[] = {{300, 0x40},  {600, 0x60},  {1200, 0x80},  {2400, 0xA0},
                                    {4800, 0xC0}, {9600, 0xE0}, {19200, 0x00}, {38400, 0x20}};

}  // namespace

FossilState& Fossil() {
  static FossilState state;
  return state;
}

void FossilSetParams(uint8_t params) {
  Fossil().Regs.SetAL(params);
  Call(kSetParams);
  Fossil().FossilStatusWord = Fossil().Regs.AX;
}

void FossilSendChar(char ch) {
  Fossil().Regs.SetAL(static_cast<uint8_t>(ch));
  Call(kSendChar);
  Fossil().FossilStatusWord = Fossil().Regs.AX;
}

uint8_t FossilReadChar() {
  Call(kReadChar);
  return Fossil().Regs.AL();
}

void FossilStatus() {
  Call(kStatus);
  Fossil().FossilStatusWord = Fossil().Regs.AX;
}

bool FossilInit() {
  Call(kInit);
  FossilState& f = Fossil();
  // Without the signature in AX no driver has answered. Revision and HighestFunction then keep
  // their earlier values.
  if (f.Regs.AX != platform::kFossilSignature) return false;
  f.Revision = f.Regs.BH();
  f.HighestFunction = f.Regs.BL();
  return true;
}

void FossilDeinit() {
  Call(kDeinit);
}

void FossilLowerDtr() {
  Fossil().Regs.SetAL(0);
  Call(kDtr);
}

bool FossilCharReady() {
  FossilStatus();
  return (Fossil().FossilStatusWord & kReceivedDataAvailable) != 0;
}

void FossilSendString(std::string_view s) {
  for (char c : s) FossilSendChar(c);
}

void FossilSendLine(std::string_view s) {
  FossilSendString(s);
  FossilSendString("\r");
  FossilSendString("\n");
}

// For 2400 with parity code 1 the byte is 0x03 | 0xA0 | 0x18 = 0xBB. Parity codes other than 1 and
// 2 add no bits.
uint8_t FossilParamByte(uint16_t speed, uint8_t parity_code) {
  uint8_t value = kEightDataBits;
  for (const SpeedBits& s : kSpeedBits) {
    if (s.Speed == speed) value |= s.Bits;
  }
  if (parity_code == 1) value |= 0x18;
  if (parity_code == 2) value |= 0x08;
  return value;
}

void OpenPort(bool& fossil, uint8_t port, uint16_t speed, uint8_t parity_code, uint16_t& status) {
  // The driver counts ports from 0, so COM1 goes into DX as 0, while UartOpen below takes the
  // 1-based number.
  vorlan::doorkit::Fossil().FossilPort = static_cast<uint8_t>(port - 1);
  if (fossil && FossilInit()) {
    FossilSetParams(FossilParamByte(speed, parity_code));
    return;
  }
  UartOpen(port, status);
  // The flag is cleared even when the UART fails to open, so that ClosePort and DropCarrier, given
  // the same flag, take the UART branch.
  fossil = false;
  // The check also matters for kUartAlreadyOpen: the driver is active then, and without it the
  // open port's speed and line format would be changed.
  if (status == kUartOpened) {
    UartSetSpeed(speed);
    UartSetLineControl(parity_code, 1);
  }
}

void ClosePort(bool fossil) {
  if (fossil) {
    FossilDeinit();
  } else {
    UartClose();
  }
}

void DropCarrier(bool fossil) {
  if (fossil) {
    FossilLowerDtr();
  } else {
    UartLowerDtr();
  }
}

}  // namespace vorlan::doorkit
