// The emulated PC behind pc.h: the interrupt flag, the vectors, the first
// 8259, the four UARTs, the FOSSIL services and the COM ports' host lines.
//
// There is one machine for the program. Tests install a fresh one whose host
// lines are in-memory twins.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/host_line.h"
#include "platform/pc.h"
#include "platform/uart8250.h"

namespace vorlan::platform {

inline constexpr int kComPorts = 4;

class PcMachine {
 public:
  explicit PcMachine(HostLineFactory factory = MakeHostLine);
  ~PcMachine();
  PcMachine(const PcMachine&) = delete;
  PcMachine& operator=(const PcMachine&) = delete;

  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  void DisableInterrupts() { interrupts_enabled_ = false; }
  void EnableInterrupts();
  bool InterruptsEnabled() const { return interrupts_enabled_; }
  InterruptHandler Vector(uint8_t n) const { return vectors_[n]; }
  void SetVector(uint8_t n, InterruptHandler h) { vectors_[n] = h; }

  void Service(int timeout_ms);
  int WaitHandle() const;
  void Int14(Registers& regs);

  // The host line of COM `com` (1-4), opened at the first need; null when it
  // cannot be opened.
  HostLine* Line(int com);
  const std::string& Trouble() const { return trouble_; }
  void CloseLines();

  // Re-reads the UARTs' interrupt outputs into the 8259 and runs what is due.
  void UpdateInterrupts();

 private:
  struct Fossil {
    bool Active = false;
    std::deque<uint8_t> Received;
  };
  void Dispatch();
  Uart8250* UartAt(uint16_t port, int& reg);
  void FossilStatus(int com, Registers& regs);
  void FossilTakeIn(int com, int timeout_ms);

  HostLineFactory factory_;
  std::string trouble_;
  std::array<std::unique_ptr<HostLine>, kComPorts> lines_;
  std::array<bool, kComPorts> tried_{};
  std::array<std::unique_ptr<Uart8250>, kComPorts> uarts_;
  std::array<Fossil, kComPorts> fossil_;
  std::array<InterruptHandler, 256> vectors_{};

  bool interrupts_enabled_ = true;
  bool in_handler_ = false;
  uint8_t pic_mask_ = 0xB8;  // as the BIOS leaves it: IRQ 3, 4, 5 and 7 masked
  uint8_t pic_requests_ = 0;
  uint8_t pic_in_service_ = 0;
  uint8_t irq_levels_ = 0;
};

// The program's machine, made at the first use.
PcMachine& Machine();
// Puts a machine in place of the current one (tests); null makes a fresh
// one with the real host lines at the next use.
void InstallMachine(std::unique_ptr<PcMachine> machine);

}  // namespace vorlan::platform
