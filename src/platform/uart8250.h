// An 8250/16450 UART whose line side is a host line.
//
// The eight registers behave as the chip's: the divisor latch behind DLAB,
// the four interrupt sources in their priority order (line status, received
// data, transmit holding register empty, modem status) reported through IIR,
// LSR, MCR with DTR, RTS and OUT2, and MSR with its delta bits. Bytes from
// the host line wait on the wire and enter the receive buffer one at a time
// as the program reads it; a byte written to the transmit holding register
// goes to the host line at once, so the register is empty again straight
// away. The divisor and the line control register program the host line,
// DTR and RTS drive its modem-control lines, and the modem status follows
// its carrier and clear-to-send.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/host_line.h"

namespace vorlan::platform {

class PcMachine;

class Uart8250 {
 public:
  Uart8250(PcMachine& machine, int com) : machine_(machine), com_(com) {}

  uint8_t Read(int reg);
  void Write(int reg, uint8_t value);

  // Takes in what the host line has and looks at its modem lines again.
  void Service();
  // The chip's interrupt output as the PC bus sees it: raised and gated by OUT2.
  bool InterruptLine() const;
  // The host line, once the chip has answered a first access.
  HostLine* Line() const { return line_; }

 private:
  bool Connected();
  void LatchReceived();
  void RefreshModemStatus();
  void ProgramLine();
  uint8_t Identification() const;

  PcMachine& machine_;
  int com_;
  bool tried_ = false;
  HostLine* line_ = nullptr;  // null: no UART answers at this address

  std::deque<uint8_t> wire_;  // received from the host line, not yet in RBR
  uint8_t rbr_ = 0;
  uint8_t ier_ = 0;
  uint8_t lcr_ = 0x03;
  uint8_t mcr_ = 0;
  uint8_t lsr_ = 0x60;  // transmitter empty
  uint8_t msr_ = 0;
  uint8_t scratch_ = 0;
  uint16_t divisor_ = 48;
  bool thre_pending_ = false;
  bool fifo_enabled_ = false;  // left on by an earlier program: shows in IIR bits 6 and 7
};

}  // namespace vorlan::platform
