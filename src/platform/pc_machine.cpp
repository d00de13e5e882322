// Ports, interrupts and host lines of the emulated PC.
#include "platform/pc_machine.h"

#include <poll.h>

#include <string>
#include <vector>

namespace vorlan::platform {

namespace {

// Emulates the PC hardware that serial drivers talk to, behind free functions that pass each call
// to one shared PcMachine. Port accesses reach a UART or the 8259 state; Service waits on the open
// host lines, lets the UARTs catch up and calls UpdateInterrupts, which latches rising IRQ lines
// for Dispatch to run as handlers. Int14 goes past the UARTs and works on the same host lines with
// a receive queue per port. Its function 04h must succeed on a port before the other functions
// answer there, because only 04h opens the line.
constexpr uint16_t kComBase[kComPorts] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr int kComIrq[kComPorts] = {4, 3, 4, 3};
constexpr uint8_t kFirstIrqVector = 8;

// FOSSIL driver details.
constexpr uint8_t kFossilRevision = 5;
constexpr uint8_t kFossilHighestFunction = 0x1B;
constexpr uint8_t kLineDataReady = 0x01;
constexpr uint8_t kLineTimeout = 0x80;
constexpr uint8_t kLineTransmitterEmpty = 0x60;
constexpr uint8_t kModemAlwaysSet = 0x08;  // as FOSSIL drivers report it
constexpr uint32_t kFossilSpeeds[8] = {19200, 38400, 300, 600, 1200, 2400, 4800, 9600};
// How long a wait may last before a real serial device's modem lines are
// looked at again (they wake no poll).
constexpr int kModemLookMs = 100;

std::unique_ptr<PcMachine>& Current() {
  static std::unique_ptr<PcMachine> machine;
  return machine;
}

// What an IRQ's vector holds before a driver takes it: acknowledge and return.
void DefaultIrqHandler() {
  // Handlers are plain function pointers without a context, so this goes through the global
  // machine. Without the acknowledgement the in-service bit would stay set and hold back this IRQ
  // and those of lower priority.
  PortOut(kPicCommandPort, kEndOfInterrupt);
}

}  // namespace

PcMachine::PcMachine(HostLineFactory factory) : factory_(std::move(factory)) {
  for (std::size_t i = 0; i < uarts_.size(); ++i) {
    uarts_[i] = std::make_unique<Uart8250>(*this, static_cast<int>(i) + 1);
  }
  // IRQ 0 to 7 use vectors 8 to 15, so COM1's IRQ 4 is vector 12. The other vectors stay null,
  // which Dispatch tolerates.
  for (std::size_t irq = 0; irq < 8; ++irq) vectors_[kFirstIrqVector + irq] = DefaultIrqHandler;
}

PcMachine::~PcMachine() {
  CloseLines();
}

HostLine* PcMachine::Line(int com) {
  if (com < 1 || com > kComPorts) return nullptr;
  std::size_t i = static_cast<std::size_t>(com - 1);
  if (!tried_[i]) {
    // Set before the attempt, so a line that failed to open is not tried again and later calls
    // return null at once.
    tried_[i] = true;
    std::unique_ptr<HostLine> line = factory_(com);
    std::string error;
    if (line != nullptr && line->Open(error)) {
      lines_[i] = std::move(line);
    } else {
      trouble_ = "COM" + std::to_string(com) + ": " + (error.empty() ? "no line" : error);
    }
  }
  return lines_[i].get();
}

void PcMachine::CloseLines() {
  for (auto& line : lines_) {
    // CloseHostLines and the destructor can both get here for the same line, so Close must bear a
    // second call. The object is kept, and pointers to it stay valid.
    if (line != nullptr) line->Close();
  }
}

Uart8250* PcMachine::UartAt(uint16_t port, int& reg) {
  for (int i = 0; i < kComPorts; ++i) {
    // Each UART covers eight ports: 2FDh falls in COM2's range and gives register 5.
    if (port >= kComBase[i] && port < kComBase[i] + 8) {
      reg = port - kComBase[i];
      return uarts_[static_cast<std::size_t>(i)].get();
    }
  }
  return nullptr;
}

uint8_t PcMachine::In(uint16_t port) {
  if (port == kPicMaskPort) return pic_mask_;
  int reg = 0;
  Uart8250* uart = UartAt(port, reg);
  return uart != nullptr ? uart->Read(reg) : 0xFF;
}

void PcMachine::Out(uint16_t port, uint8_t value) {
  if (port == kPicMaskPort) {
    pic_mask_ = value;
  } else if (port == kPicCommandPort) {
    if (value == kEndOfInterrupt) {
      // Non-specific end of interrupt: the highest-priority one in service.
      for (int irq = 0; irq < 8; ++irq) {
        // The lowest IRQ number has the highest priority: with IRQ 3 and 4 both in service (18h),
        // one command clears bit 3 and leaves 10h.
        if (pic_in_service_ & (1 << irq)) {
          pic_in_service_ &= static_cast<uint8_t>(~(1 << irq));
          break;
        }
      }
    }
  } else {
    int reg = 0;
    Uart8250* uart = UartAt(port, reg);
    if (uart != nullptr) {
      uart->Write(reg, value);
      return;  // the UART has brought the 8259 up to date
    }
  }
  // A changed mask or an end of interrupt can release a waiting request. Inside a handler Dispatch
  // returns at once, and the outer loop picks the request up after the handler returns.
  UpdateInterrupts();
}

void PcMachine::EnableInterrupts() {
  interrupts_enabled_ = true;
  Dispatch();
}

void PcMachine::UpdateInterrupts() {
  uint8_t levels = 0;
  for (int i = 0; i < kComPorts; ++i) {
    if (uarts_[static_cast<std::size_t>(i)]->InterruptLine()) {
      levels |= static_cast<uint8_t>(1 << kComIrq[i]);
    }
  }
  // The PC's 8259 is edge-triggered: a line that rises is latched as a
  // request, masked or not, until it is served.
  pic_requests_ |= static_cast<uint8_t>(levels & ~irq_levels_);
  // Must be stored before Dispatch: a handler's port accesses come back into this method, and with
  // the old levels they would latch the same edge a second time.
  irq_levels_ = levels;
  Dispatch();
}

void PcMachine::Dispatch() {
  // in_handler_ keeps handlers from nesting even when one enables interrupts itself.
  while (interrupts_enabled_ && !in_handler_) {
    uint8_t ready = static_cast<uint8_t>(pic_requests_ & ~pic_mask_);
    int irq = 0;
    while (irq < 8 && !(ready & (1 << irq))) ++irq;
    if (irq == 8) return;
    // Nothing of the same or a higher priority may still be in service.
    if (pic_in_service_ & ((2 << irq) - 1)) return;
    pic_requests_ &= static_cast<uint8_t>(~(1 << irq));
    // Stays set until the handler sends an end of interrupt. While bit 4 is set, the test above
    // stops IRQ 4 (mask 1Fh) and IRQ 5 (mask 3Fh), but not IRQ 3 (mask 0Fh).
    pic_in_service_ |= static_cast<uint8_t>(1 << irq);
    InterruptHandler handler = vectors_[kFirstIrqVector + static_cast<std::size_t>(irq)];
    // The handler runs as after an interrupt acknowledge: interrupts off,
    // and on again when it returns.
    in_handler_ = true;
    interrupts_enabled_ = false;
    // Restoring in a destructor also covers a handler left by an exception such as ProgramEnd.
    struct Return {
      PcMachine& m;
      ~Return() {
        m.in_handler_ = false;
        m.interrupts_enabled_ = true;
      }
    } on_return{*this};
    if (handler != nullptr) handler();
  }
}

void PcMachine::Service(int timeout_ms) {
  if (timeout_ms != 0) {
    std::vector<pollfd> fds;
    bool any_line = false;
    for (const auto& line : lines_) {
      if (line == nullptr) continue;
      any_line = true;
      if (line->WaitHandle() >= 0) fds.push_back({line->WaitHandle(), POLLIN, 0});
    }
    // With no open line there is nothing to wait for and the call does not sleep. An open line
    // without a descriptor still makes poll sleep for the time given.
    if (any_line) {
      // One call waits at most 100 ms, even for a timeout of 5000 or a negative one, so a caller
      // that wants longer must call again.
      int wait = timeout_ms < 0 || timeout_ms > kModemLookMs ? kModemLookMs : timeout_ms;
      poll(fds.data(), fds.size(), wait);
    }
  }
  for (auto& uart : uarts_) uart->Service();
  UpdateInterrupts();
}

int PcMachine::WaitHandle() const {
  for (const auto& line : lines_) {
    if (line != nullptr && line->WaitHandle() >= 0) return line->WaitHandle();
  }
  return -1;
}

void PcMachine::FossilTakeIn(int com, int timeout_ms) {
  HostLine* line = lines_[static_cast<std::size_t>(com - 1)].get();
  uint8_t buf[256];
  std::size_t n = line->Read(buf, sizeof buf, timeout_ms);
  auto& received = fossil_[static_cast<std::size_t>(com - 1)].Received;
  received.insert(received.end(), buf, buf + n);
}

void PcMachine::FossilStatus(int com, Registers& regs) {
  HostLine* line = lines_[static_cast<std::size_t>(com - 1)].get();
  auto& received = fossil_[static_cast<std::size_t>(com - 1)].Received;
  if (received.empty()) FossilTakeIn(com, 0);
  ModemStatus m = line->Modem();
  uint8_t lsr =
      static_cast<uint8_t>(kLineTransmitterEmpty | (received.empty() ? 0 : kLineDataReady));
  uint8_t msr = static_cast<uint8_t>(kModemAlwaysSet | (m.ClearToSend ? 0x10 : 0) |
                                     (m.DataSetReady ? 0x20 : 0) | (m.Ring ? 0x40 : 0) |
                                     (m.Carrier ? 0x80 : 0));
  // AH is the line status and AL the modem status. A waiting byte with clear to send, data set
  // ready and carrier gives 61h and B8h, so AX = 61B8h.
  regs.AX = static_cast<uint16_t>((lsr << 8) | msr);
}

void PcMachine::Int14(Registers& regs) {
  if (regs.DX >= kComPorts) return;  // no driver serves that port
  int com = regs.DX + 1;
  Fossil& f = fossil_[regs.DX];
  if (regs.AH() == 0x04) {
    HostLine* line = Line(com);
    if (line == nullptr) return;
    f.Active = true;
    line->SetModemControl(true, true);
    regs.AX = kFossilSignature;
    regs.BX = static_cast<uint16_t>((kFossilRevision << 8) | kFossilHighestFunction);
    return;
  }
  // Also guards the line pointer below, which may be null until 04h has succeeded.
  if (!f.Active) return;
  HostLine* line = lines_[regs.DX].get();
  switch (regs.AH()) {
    case 0x00: {
      LineParameters p;
      // AL = E3h reads as speed index 7 (9600), parity bits 0 (none), one stop bit and 5 + 3 = 8
      // data bits.
      p.Speed = kFossilSpeeds[regs.AL() >> 5];
      uint8_t parity = (regs.AL() >> 3) & 0x03;
      p.Parity = parity == 1 ? 'O' : parity == 3 ? 'E' : 'N';
      p.StopBits = (regs.AL() & 0x04) ? 2 : 1;
      p.DataBits = 5 + (regs.AL() & 0x03);
      line->SetLineParameters(p);
      FossilStatus(com, regs);
      break;
    }
    case 0x01: {
      char ch = static_cast<char>(regs.AL());
      line->Write(std::string_view(&ch, 1));
      FossilStatus(com, regs);
      break;
    }
    case 0x02:
      // Waits for a byte; a line that has hung up answers a time-out.
      while (f.Received.empty() && line->WaitHandle() >= 0) FossilTakeIn(com, -1);
      // Still empty only when the line has no wait handle any more; bytes queued before that are
      // delivered first. AX is then 8000h, while a received 41h gives 0041h, so AH tells the two
      // apart.
      if (f.Received.empty()) {
        regs.AX = static_cast<uint16_t>(kLineTimeout << 8);
      } else {
        regs.AX = f.Received.front();
        f.Received.pop_front();
      }
      break;
    case 0x03:
      FossilStatus(com, regs);
      break;
    case 0x05:
      // The host line stays open and queued bytes are kept, so a later 04h carries on with both.
      f.Active = false;
      break;
    case 0x06:
      line->SetModemControl(regs.AL() != 0, true);
      break;
    default:
      break;
  }
}

PcMachine& Machine() {
  auto& m = Current();
  if (m == nullptr) m = std::make_unique<PcMachine>();
  return *m;
}

void InstallMachine(std::unique_ptr<PcMachine> machine) {
  // The machine replaced is destroyed here, which closes its host lines.
  Current() = std::move(machine);
}

uint8_t PortIn(uint16_t port) {
  return Machine().In(port);
}
void PortOut(uint16_t port, uint8_t value) {
  Machine().Out(port, value);
}
void PortOutWord(uint16_t port, uint16_t value) {
  // Two separate port writes, low byte first, so an interrupt handler may run between them unless
  // interrupts are disabled.
  PortOut(port, static_cast<uint8_t>(value & 0xFF));
  PortOut(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}
void DisableInterrupts() {
  Machine().DisableInterrupts();
}
void EnableInterrupts() {
  Machine().EnableInterrupts();
}
InterruptHandler GetInterruptVector(uint8_t number) {
  return Machine().Vector(number);
}
void SetInterruptVector(uint8_t number, InterruptHandler handler) {
  Machine().SetVector(number, handler);
}
void LetHardwareRun() {
  Machine().Service(0);
}
void WaitForHardware(int timeout_ms) {
  Machine().Service(timeout_ms);
}
int SerialWaitHandle() {
  return Machine().WaitHandle();
}
void Int14(Registers& regs) {
  Machine().Int14(regs);
}
std::string HostLineTrouble() {
  // Looks at Current rather than Machine, so that asking does not create a machine.
  return Current() != nullptr ? Current()->Trouble() : "";
}

void CloseHostLines() {
  if (Current() != nullptr) Current()->CloseLines();
}

}  // namespace vorlan::platform
