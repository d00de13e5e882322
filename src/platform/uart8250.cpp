// The emulated 8250/16450 UART.
#include "platform/uart8250.h"

#include "platform/pc_machine.h"

namespace vorlan::platform {

namespace {

constexpr int kData = 0;
constexpr int kIer = 1;
constexpr int kIir = 2;
constexpr int kLcr = 3;
constexpr int kMcr = 4;
constexpr int kLsr = 5;
constexpr int kMsr = 6;
constexpr int kScratch = 7;

constexpr uint8_t kLcrDlab = 0x80;
constexpr uint8_t kIerReceived = 0x01;
constexpr uint8_t kIerTransmit = 0x02;
constexpr uint8_t kIerLineStatus = 0x04;
constexpr uint8_t kIerModemStatus = 0x08;
constexpr uint8_t kMcrDtr = 0x01;
constexpr uint8_t kMcrRts = 0x02;
constexpr uint8_t kMcrOut2 = 0x08;
constexpr uint8_t kLsrDataReady = 0x01;
constexpr uint8_t kLsrErrors = 0x1E;
constexpr uint8_t kMsrDeltas = 0x0F;
constexpr uint8_t kMsrCts = 0x10;
constexpr uint8_t kMsrDsr = 0x20;
constexpr uint8_t kMsrRing = 0x40;
constexpr uint8_t kMsrCarrier = 0x80;
constexpr uint8_t kIirNone = 0x01;
constexpr uint8_t kIirFifoBits = 0xC0;
constexpr uint32_t kUartClock = 115200;  // 1.8432 MHz / 16
constexpr std::size_t kReadChunk = 256;

uint8_t MsrLines(const ModemStatus& m) {
  return static_cast<uint8_t>((m.ClearToSend ? kMsrCts : 0) | (m.DataSetReady ? kMsrDsr : 0) |
                              (m.Ring ? kMsrRing : 0) | (m.Carrier ? kMsrCarrier : 0));
}

}  // namespace

bool Uart8250::Connected() {
  if (!tried_) {
    tried_ = true;
    line_ = machine_.Line(com_);
    if (line_ != nullptr) {
      // The chip is found as the board left it: DTR and RTS up, the modem's
      // lines as they are, nothing pending.
      mcr_ = static_cast<uint8_t>((line_->DtrAtOpen() ? kMcrDtr : 0) | kMcrRts);
      msr_ = MsrLines(line_->Modem());
    }
  }
  return line_ != nullptr;
}

uint8_t Uart8250::Identification() const {
  uint8_t id = kIirNone;
  if ((ier_ & kIerLineStatus) && (lsr_ & kLsrErrors)) {
    id = 0x06;
  } else if ((ier_ & kIerReceived) && (lsr_ & kLsrDataReady)) {
    id = 0x04;
  } else if ((ier_ & kIerTransmit) && thre_pending_) {
    id = 0x02;
  } else if ((ier_ & kIerModemStatus) && (msr_ & kMsrDeltas)) {
    id = 0x00;
  }
  return static_cast<uint8_t>(id | (fifo_enabled_ ? kIirFifoBits : 0));
}

bool Uart8250::InterruptLine() const {
  return line_ != nullptr && (mcr_ & kMcrOut2) && (Identification() & kIirNone) == 0;
}

uint8_t Uart8250::Read(int reg) {
  // With no line there is no chip: the bus floats high.
  if (!Connected()) return 0xFF;
  uint8_t value = 0;
  switch (reg) {
    case kData:
      if (lcr_ & kLcrDlab) return static_cast<uint8_t>(divisor_ & 0xFF);
      value = rbr_;
      lsr_ &= static_cast<uint8_t>(~kLsrDataReady);
      LatchReceived();
      break;
    case kIer:
      if (lcr_ & kLcrDlab) return static_cast<uint8_t>(divisor_ >> 8);
      value = ier_;
      break;
    case kIir:
      value = Identification();
      // Reading IIR answers a transmit interrupt.
      if ((value & 0x0F) == 0x02) thre_pending_ = false;
      break;
    case kLcr:
      value = lcr_;
      break;
    case kMcr:
      value = mcr_;
      break;
    case kLsr:
      value = lsr_;
      lsr_ &= static_cast<uint8_t>(~kLsrErrors);
      break;
    case kMsr:
      // The status was brought up to date when the line was last looked at:
      // a change seen only now would have raised its interrupt before.
      value = msr_;
      msr_ &= static_cast<uint8_t>(~kMsrDeltas);
      break;
    case kScratch:
      value = scratch_;
      break;
    default:
      break;
  }
  machine_.UpdateInterrupts();
  return value;
}

void Uart8250::Write(int reg, uint8_t value) {
  if (!Connected()) return;
  switch (reg) {
    case kData:
      if (lcr_ & kLcrDlab) {
        divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
        ProgramLine();
      } else {
        char ch = static_cast<char>(value);
        line_->Write(std::string_view(&ch, 1));
        // Sent at once: the holding register is empty again, and the modem
        // lines may have moved while the byte went out.
        thre_pending_ = true;
        RefreshModemStatus();
      }
      break;
    case kIer:
      if (lcr_ & kLcrDlab) {
        divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
        ProgramLine();
      } else {
        // Enabling the transmit interrupt while the register is empty raises it.
        if ((value & kIerTransmit) && !(ier_ & kIerTransmit)) thre_pending_ = true;
        ier_ = value & 0x0F;
      }
      break;
    case kIir:  // the FIFO control register of later chips
      fifo_enabled_ = (value & 0x01) != 0;
      break;
    case kLcr:
      lcr_ = value;
      ProgramLine();
      break;
    case kMcr: {
      uint8_t before = mcr_;
      mcr_ = value & 0x1F;
      if ((before ^ mcr_) & (kMcrDtr | kMcrRts)) {
        line_->SetModemControl((mcr_ & kMcrDtr) != 0, (mcr_ & kMcrRts) != 0);
        RefreshModemStatus();
      }
      break;
    }
    case kScratch:
      scratch_ = value;
      break;
    default:
      break;  // LSR and MSR are read-only
  }
  machine_.UpdateInterrupts();
}

void Uart8250::LatchReceived() {
  if ((lsr_ & kLsrDataReady) || wire_.empty()) return;
  rbr_ = wire_.front();
  wire_.pop_front();
  lsr_ |= kLsrDataReady;
}

void Uart8250::RefreshModemStatus() {
  uint8_t now = MsrLines(line_->Modem());
  uint8_t changed = static_cast<uint8_t>((msr_ ^ now) & 0xF0);
  uint8_t deltas = 0;
  if (changed & kMsrCts) deltas |= 0x01;
  if (changed & kMsrDsr) deltas |= 0x02;
  if ((changed & kMsrRing) && !(now & kMsrRing)) deltas |= 0x04;  // trailing edge of ring
  if (changed & kMsrCarrier) deltas |= 0x08;
  msr_ = static_cast<uint8_t>(now | ((msr_ | deltas) & kMsrDeltas));
}

void Uart8250::ProgramLine() {
  if (lcr_ & kLcrDlab) return;  // the divisor is taken once the latch is closed again
  LineParameters p;
  p.Speed = kUartClock / (divisor_ == 0 ? 1 : divisor_);
  p.DataBits = 5 + (lcr_ & 0x03);
  p.StopBits = (lcr_ & 0x04) ? 2 : 1;
  switch ((lcr_ >> 3) & 0x07) {
    case 1:
      p.Parity = 'O';
      break;
    case 3:
      p.Parity = 'E';
      break;
    case 5:
      p.Parity = 'M';
      break;
    case 7:
      p.Parity = 'S';
      break;
    default:
      p.Parity = 'N';
      break;
  }
  p.CtsFlow = true;  // the door's driver sends only while clear-to-send is on
  line_->SetLineParameters(p);
}

void Uart8250::Service() {
  if (line_ == nullptr) return;
  uint8_t buf[kReadChunk];
  for (;;) {
    std::size_t n = line_->Read(buf, sizeof buf, 0);
    wire_.insert(wire_.end(), buf, buf + n);
    if (n < sizeof buf) break;
  }
  LatchReceived();
  RefreshModemStatus();
}

}  // namespace vorlan::platform
