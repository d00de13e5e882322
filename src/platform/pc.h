// The small part of a PC that the serial drivers are written against: port
// input and output, the interrupt flag, interrupt vectors, the first 8259
// interrupt controller (mask register at port 21h, end of interrupt at port
// 20h), an 8250/16450 UART at each standard COM address (3F8h, 2F8h, 3E8h,
// 2E8h) and the INT 14h serial services of a FOSSIL driver.
//
// Below the UARTs and INT 14h sit the COM ports' host lines (host_line.h).
// Time does not pass by itself here: the hardware catches up with its host
// lines whenever the program touches a port, lets it run or waits for it,
// and an interrupt handler runs only at such a point while interrupts are
// enabled, never inside a section that disabled them.
#pragma once

#include <cstdint>
#include <string>

namespace vorlan::platform {

inline constexpr uint16_t kPicCommandPort = 0x20;
inline constexpr uint16_t kPicMaskPort = 0x21;
inline constexpr uint8_t kEndOfInterrupt = 0x20;

uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);
// A 16-bit output: the low byte to `port`, the high byte to `port` + 1.
void PortOutWord(uint16_t port, uint16_t value);

void DisableInterrupts();
// Enabling interrupts lets a pending interrupt run at once.
void EnableInterrupts();

using InterruptHandler = void (*)();
InterruptHandler GetInterruptVector(uint8_t number);
void SetInterruptVector(uint8_t number, InterruptHandler handler);

// Brings in what the host lines have for the hardware (received bytes,
// modem-status changes) without waiting, and runs what interrupts follow.
void LetHardwareRun();
// The same, but first waits up to `timeout_ms` for a host line to have
// something (or, for a real serial device, for the time to pass that its
// modem lines are looked at again).
void WaitForHardware(int timeout_ms);
// A descriptor that becomes readable when the open COM port's host line has
// something, or -1 when there is none to wait on.
int SerialWaitHandle();

// The register block of a software interrupt.
struct Registers {
  uint16_t AX = 0;
  uint16_t BX = 0;
  uint16_t CX = 0;
  uint16_t DX = 0;
  uint8_t AH() const { return static_cast<uint8_t>(AX >> 8); }
  uint8_t AL() const { return static_cast<uint8_t>(AX & 0xFF); }
  uint8_t BH() const { return static_cast<uint8_t>(BX >> 8); }
  uint8_t BL() const { return static_cast<uint8_t>(BX & 0xFF); }
  void SetAH(uint8_t v) { AX = static_cast<uint16_t>((AX & 0x00FF) | (v << 8)); }
  void SetAL(uint8_t v) { AX = static_cast<uint16_t>((AX & 0xFF00) | v); }
};

// INT 14h, FOSSIL functions 00h to 06h on the port DX (0 = COM1). The
// initialisation (04h) answers AX = 1954h when the port's host line can be
// opened, and leaves AX as it was otherwise, as when no driver is loaded.
void Int14(Registers& regs);
inline constexpr uint16_t kFossilSignature = 0x1954;

// Why a COM port's host line could not be opened ("COM1: /dev/ttyS0:
// Permission denied"), for the sysop at the end of the call; empty when
// every line asked for was opened.
std::string HostLineTrouble();

// Gives every host line back as it was found; run at the end of the program.
void CloseHostLines();

}  // namespace vorlan::platform
