// The built-in UART driver, at register level.
//
// The interrupt handler and the program share the rings and IER: the
// program changes RxTail, RxCount, TxHead, TxCount and IER only with
// interrupts disabled; the handler runs with them disabled.
#include "doorkit/serial/uart_driver.h"

#include "platform/pc.h"
#include "platform/program_end.h"

namespace vorlan::doorkit {

namespace {

struct ComEntry {
  uint16_t Base;
  uint8_t Vector;
  uint8_t Irq;
};

// COM1 and COM3 share IRQ 4, and COM2 and COM4 share IRQ 3. The vector is 8 plus the IRQ number,
// so IRQ 4 gives 0x0C.
constexpr ComEntry kComTable[4] = {
    {0x3F8, 0x0C, 4}, {0x2F8, 0x0B, 3}, {0x3E8, 0x0C, 4}, {0x2E8, 0x0B, 3}};

constexpr uint8_t kLcrDlab = 0x80;
constexpr uint8_t kLcrBreak = 0x40;
constexpr uint8_t kLcr8N1 = 0x03;
constexpr uint8_t kIerTransmit = 0x02;
constexpr uint8_t kIerReceiveAndModem = 0x09;
constexpr uint8_t kMcrKeepDtr = 0x01;
// On a PC, OUT2 gates the UART's interrupt line, so without it the handler would not be called.
constexpr uint8_t kMcrRtsOut2 = 0x0A;
constexpr uint8_t kMsrDeltaCts = 0x01;
constexpr uint8_t kMsrCts = 0x10;
constexpr uint8_t kMsrCarrier = 0x80;
constexpr uint8_t kLsrTransmitEmpty = 0x20;
constexpr uint8_t kIirNoInterrupt = 0x01;
constexpr uint8_t kTwoStopBits = 0x04;
constexpr uint32_t kUartClock = 115200;
// How long a wait for room in the transmit ring blocks before looking again.
constexpr int kTxWaitMs = 100;

// The line formats by parity code.
constexpr uint8_t kLineFormats[5] = {0x03, 0x1A, 0x0A, 0x3A, 0x2A};

// Head is where the next byte is written and Tail where the next is read. The two are equal both
// when a ring is empty and when it is full, so only the count tells these apart. Slot 0 of each
// ring is unused.
struct UartState {
  bool Active = false;
  uint16_t Data = 0, Ier = 0, Iir = 0, Lcr = 0, Mcr = 0, Lsr = 0, Msr = 0, Scratch = 0;
  uint8_t IrqMask = 0;
  uint8_t VectorNumber = 0;
  uint8_t SavedIer = 0, SavedMcr = 0, SavedMask = 0;
  platform::InterruptHandler SavedVector = nullptr;
  uint8_t RxRing[kRxRingSize + 1] = {};  // positions 1 to 128
  uint16_t RxHead = 1, RxTail = 1, RxCount = 0;
  uint8_t TxRing[kTxRingSize + 1] = {};  // positions 1 to 16
  uint16_t TxHead = 1, TxTail = 1, TxCount = 0;
};

UartState g;

// Steps a 1-based ring position: with size 16, 5 goes to 6 and 16 goes back to 1.
uint16_t Next(uint16_t pos, uint16_t size) {
  return pos == size ? 1 : static_cast<uint16_t>(pos + 1);
}

}  // namespace

bool UartActive() {
  return g.Active;
}

// The steps run from probing to unmasking: the vector, line format and modem control are set while
// the IRQ is masked at the 8259, so the handler cannot meet a half-prepared port. The two early
// refusals leave the hardware untouched.
void UartOpen(uint16_t port, uint16_t& status) {
  if (g.Active) {
    status = kUartAlreadyOpen;
    return;
  }
  if (port < 1 || port > 4) {
    status = kUartNoSuchPort;
    return;
  }
  const ComEntry& com = kComTable[port - 1];
  g.Data = com.Base;
  g.Ier = com.Base + 1;
  g.Iir = com.Base + 2;
  g.Lcr = com.Base + 3;
  g.Mcr = com.Base + 4;
  g.Lsr = com.Base + 5;
  g.Msr = com.Base + 6;
  g.Scratch = com.Base + 7;
  g.IrqMask = static_cast<uint8_t>(1 << com.Irq);
  g.VectorNumber = com.Vector;

  g.SavedIer = platform::PortIn(g.Ier);
  platform::PortOut(g.Ier, 0);
  // An enable register that has just been cleared must read back as 0. An address where no chip
  // answers typically reads as 0xFF, and the open stops before the mask or the vector is changed.
  if (platform::PortIn(g.Ier) != 0) {
    status = kUartNotPresent;
    return;
  }
  status = kUartOpened;

  platform::DisableInterrupts();
  g.SavedMask = platform::PortIn(platform::kPicMaskPort);
  platform::PortOut(platform::kPicMaskPort, g.SavedMask | g.IrqMask);
  platform::EnableInterrupts();

  platform::DisableInterrupts();
  g.RxCount = 0;
  g.RxHead = g.RxTail = 1;
  platform::EnableInterrupts();
  platform::DisableInterrupts();
  g.TxCount = 0;
  g.TxHead = g.TxTail = 1;
  platform::EnableInterrupts();

  g.SavedVector = platform::GetInterruptVector(g.VectorNumber);
  platform::SetInterruptVector(g.VectorNumber, UartInterrupt);
  g.Active = true;

  platform::PortOut(g.Lcr, kLcr8N1);

  platform::DisableInterrupts();
  g.SavedMcr = platform::PortIn(g.Mcr);
  // DTR keeps its present level, because dropping it here would hang up a caller who is already
  // connected.
  platform::PortOut(g.Mcr, (g.SavedMcr & kMcrKeepDtr) | kMcrRtsOut2);
  platform::EnableInterrupts();

  platform::PortOut(g.Ier, kIerReceiveAndModem);

  platform::DisableInterrupts();
  platform::PortOut(platform::kPicMaskPort,
                    platform::PortIn(platform::kPicMaskPort) & static_cast<uint8_t>(~g.IrqMask));
  platform::EnableInterrupts();
}

// The Active check makes a second call harmless to the registers, so an explicit close can be
// followed by the end-of-program handler.
void UartClose() {
  if (!g.Active) return;
  g.Active = false;
  platform::PortOut(g.Mcr, g.SavedMcr);
  platform::PortOut(g.Ier, g.SavedIer);
  platform::DisableInterrupts();
  uint8_t mask = platform::PortIn(platform::kPicMaskPort);
  // Only this port's bit comes from the saved mask; the others stay as they are now. With a saved
  // mask of 0xB8, IRQ bit 0x10 and a current mask of 0xA9, the result is 0xB9.
  mask = static_cast<uint8_t>((mask & ~g.IrqMask) | (g.SavedMask & g.IrqMask));
  platform::PortOut(platform::kPicMaskPort, mask);
  platform::EnableInterrupts();
  platform::SetInterruptVector(g.VectorNumber, g.SavedVector);
}

void UartSetSpeed(uint16_t speed) {
  if (!g.Active) return;
  // 115200 / 1 would not fit the 16-bit divisor, and 0 cannot be divided by. The lowest speed of 2
  // gives 57600, which fits.
  if (speed < 2) speed = 2;
  uint16_t divisor = static_cast<uint16_t>(kUartClock / speed);
  // While the divisor latch is open, the data and IER addresses reach the divisor instead. An
  // interrupt in between would make the handler read a divisor byte as received data.
  platform::DisableInterrupts();
  platform::PortOut(g.Lcr, platform::PortIn(g.Lcr) | kLcrDlab);
  platform::PortOutWord(g.Data, divisor);
  platform::PortOut(g.Lcr, platform::PortIn(g.Lcr) & static_cast<uint8_t>(~kLcrDlab));
  platform::EnableInterrupts();
}

void UartSetLineControl(uint8_t parity_code, uint8_t stop_bits) {
  if (!g.Active) return;
  // A code without a format of its own is taken as no parity.
  uint8_t value = kLineFormats[parity_code <= 4 ? parity_code : 0];
  if (stop_bits == 2) value |= kTwoStopBits;
  platform::DisableInterrupts();
  // Only the break bit survives from the old value; word length, stop bits and parity are all
  // replaced.
  platform::PortOut(g.Lcr, (platform::PortIn(g.Lcr) & kLcrBreak) | value);
  platform::EnableInterrupts();
}

// Sources are served until IIR reports none pending. The PC's 8259 is edge-triggered, so a source
// left pending would hold the line up and no further interrupt would arrive. The end-of-interrupt
// command follows once, after the loop.
void UartInterrupt() {
  // Only IIR bits 1 and 2 identify the source: a FIFO that an earlier
  // program left on sets bits 6 and 7, which must not hide the source.
  for (uint8_t iir = platform::PortIn(g.Iir); (iir & kIirNoInterrupt) == 0;
       iir = platform::PortIn(g.Iir)) {
    switch ((iir >> 1) & 0x03) {
      case 2: {
        // The byte is read even when the ring is full, because the read is what clears the
        // interrupt. The newcomer is then dropped and the older bytes are kept.
        uint8_t byte = platform::PortIn(g.Data);
        if (g.RxCount < kRxRingSize) {
          g.RxRing[g.RxHead] = byte;
          g.RxHead = Next(g.RxHead, kRxRingSize);
          ++g.RxCount;
        }
        break;
      }
      case 1: {
        bool cts = (platform::PortIn(g.Msr) & kMsrCts) != 0;
        if (g.TxCount > 0 && cts) {
          if (platform::PortIn(g.Lsr) & kLsrTransmitEmpty) {
            platform::PortOut(g.Data, g.TxRing[g.TxTail]);
            g.TxTail = Next(g.TxTail, kTxRingSize);
            --g.TxCount;
          }
        }
        // With nothing to send, or clear-to-send off, the transmit interrupt is switched off.
        // UartSendChar or the modem-status case turns it on again. Sending the last byte takes
        // TxCount from 1 to 0 and switches it off in the same pass.
        if (g.TxCount == 0 || !cts) {
          platform::PortOut(g.Ier, platform::PortIn(g.Ier) & static_cast<uint8_t>(~kIerTransmit));
        }
        break;
      }
      case 0: {
        // Reading MSR clears its change bits and with them this interrupt. A change in carrier
        // alone needs no action here, since UartCarrier reads the register afresh.
        uint8_t msr = platform::PortIn(g.Msr);
        if (msr & kMsrDeltaCts) {
          uint8_t ier = platform::PortIn(g.Ier);
          platform::PortOut(g.Ier, (msr & kMsrCts) ? ier | kIerTransmit
                                                   : ier & static_cast<uint8_t>(~kIerTransmit));
        }
        break;
      }
      case 3:
        // The value is not used; reading LSR is what clears a line-status interrupt.
        platform::PortIn(g.Lsr);
        break;
      default:
        break;
    }
  }
  platform::PortOut(platform::kPicCommandPort, platform::kEndOfInterrupt);
}

bool UartRxEmpty() {
  return !g.Active || g.RxCount == 0;
}
bool UartTxReady() {
  return !g.Active || g.TxCount < kTxRingSize;
}
bool UartCarrier() {
  return g.Active && (platform::PortIn(g.Msr) & kMsrCarrier) != 0;
}

void CarrierDropped() {
  throw platform::ProgramEnd{0, "Carrier Dropped!\a", platform::EndReason::CarrierLost, {}};
}

// A closed driver reports no carrier, so sending through it throws as well.
void UartSendChar(char ch) {
  if (!UartCarrier()) CarrierDropped();
  while (!UartTxReady()) {
    // The ring drains only while clear-to-send is on; a carrier lost in the
    // meantime ends the wait and the call.
    platform::WaitForHardware(kTxWaitMs);
    if (!UartCarrier()) CarrierDropped();
  }
  platform::DisableInterrupts();
  g.TxRing[g.TxHead] = static_cast<uint8_t>(ch);
  g.TxHead = Next(g.TxHead, kTxRingSize);
  ++g.TxCount;
  if (platform::PortIn(g.Msr) & kMsrCts) {
    // Enabling the transmit interrupt starts the drain: an empty holding register raises it as
    // soon as interrupts are allowed. With clear-to-send off the byte stays queued until the
    // modem-status interrupt.
    platform::PortOut(g.Ier, platform::PortIn(g.Ier) | kIerTransmit);
  }
  platform::EnableInterrupts();
}

void UartSendString(std::string_view s) {
  for (char c : s) UartSendChar(c);
}

void UartSendLine(std::string_view s) {
  UartSendString(s);
  // The explicit length is needed because the text starts with a NUL; measured as a C string it
  // would be empty.
  UartSendString(std::string_view("\0\r\n", 3));
}

// Carrier is checked before the ring, so a lost carrier throws even when bytes are waiting. A 0
// may be a received NUL or an empty ring; UartRxEmpty, asked beforehand, tells which.
uint8_t UartReadChar() {
  if (!UartCarrier()) CarrierDropped();
  if (!g.Active || g.RxCount == 0) return 0;
  platform::DisableInterrupts();
  uint8_t byte = g.RxRing[g.RxTail];
  g.RxTail = Next(g.RxTail, kRxRingSize);
  --g.RxCount;
  platform::EnableInterrupts();
  return byte;
}

void UartLowerDtr() {
  if (!g.Active) return;
  platform::DisableInterrupts();
  // Clears bit 0 alone, so RTS and OUT2 stay on and interrupts keep arriving.
  platform::PortOut(g.Mcr, platform::PortIn(g.Mcr) & 0xFE);
  platform::EnableInterrupts();
}

void UartInstallEndHandler() {
  platform::AtProgramEnd(UartClose);
}

}  // namespace vorlan::doorkit
