/*
 * Drives the UART driver through an in-memory PC and checks both the register values and what
 * reaches the line. Most tests open COM1, move bytes or change modem signals, let the simulated
 * hardware run, and then compare the outcome. The driver's state is global and outlives a test, so
 * the fixture closes it each time. The registers are read through the same port calls that the
 * driver uses.
 */
#include "doorkit/serial/uart_driver.h"

#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/program_end.h"
#include "support/memory_line.h"

namespace vorlan::doorkit {
namespace {

using testing::MemoryPc;

constexpr uint16_t kCom1 = 0x3F8;
constexpr uint8_t kCom1Vector = 0x0C;
constexpr uint8_t kIrq4 = 0x10;

// The offset counts from the COM1 base: 1 is IER, 3 is LCR and 4 is MCR.
uint8_t Reg(int offset) {
  return platform::PortIn(static_cast<uint16_t>(kCom1 + offset));
}

// The divisor can be read only while the latch bit is set. LCR is put back afterwards, so that
// offsets 0 and 1 again mean data and IER.
uint16_t Divisor() {
  uint8_t lcr = Reg(3);
  platform::PortOut(kCom1 + 3, lcr | 0x80);
  uint16_t divisor = static_cast<uint16_t>(Reg(0) | (Reg(1) << 8));
  platform::PortOut(kCom1 + 3, lcr);
  return divisor;
}

class UartDriver : public ::testing::Test {
 protected:
  // The destructor's body runs before the member pc is destroyed, so the close still finds the
  // simulated ports in place.
  ~UartDriver() override { UartClose(); }
  void Open() {
    // 99 is not a status code, so the assertion also proves that UartOpen wrote its answer.
    uint16_t status = 99;
    UartOpen(1, status);
    ASSERT_EQ(status, kUartOpened);
  }
  MemoryPc pc;
};

TEST_F(UartDriver, OpenAnswersWithItsStatusAndARefusalChangesNothing) {
  platform::InterruptHandler before = platform::GetInterruptVector(kCom1Vector);
  uint8_t mask = platform::PortIn(platform::kPicMaskPort);
  // 0 and 5 lie just outside the accepted range of 1 to 4.
  for (int port : {0, 5}) {
    uint16_t status = 99;
    UartOpen(static_cast<uint16_t>(port), status);
    EXPECT_EQ(status, kUartNoSuchPort) << port;
  }
  uint16_t status = 99;
  UartOpen(2, status);  // COM2 has no host line: no UART answers there
  EXPECT_EQ(status, kUartNotPresent);
  EXPECT_FALSE(UartActive());
  EXPECT_EQ(platform::GetInterruptVector(kCom1Vector), before);
  EXPECT_EQ(platform::PortIn(platform::kPicMaskPort), mask);

  Open();
  UartOpen(1, status);
  EXPECT_EQ(status, kUartAlreadyOpen);
}

TEST_F(UartDriver, OpenTakesThePortAndCloseGivesEverythingBack) {
  platform::PortOut(kCom1 + 1, 0x05);  // what an earlier program left
  platform::PortOut(kCom1 + 4, 0x01);  // DTR up, RTS and OUT2 off
  platform::InterruptHandler before = platform::GetInterruptVector(kCom1Vector);
  uint8_t mask = platform::PortIn(platform::kPicMaskPort);
  // The IRQ must start out masked, or the later checks that open clears the bit and close sets it
  // again would prove nothing.
  ASSERT_TRUE(mask & kIrq4);

  Open();
  EXPECT_EQ(Reg(1), 0x09) << "received data and modem status";
  EXPECT_EQ(Reg(3), 0x03);
  // The earlier value 0x01 keeps its DTR bit and gains 0x0A, which makes 0x0B.
  EXPECT_EQ(Reg(4), 0x0B) << "DTR kept, RTS and OUT2 on";
  EXPECT_FALSE(platform::PortIn(platform::kPicMaskPort) & kIrq4);
  EXPECT_EQ(platform::GetInterruptVector(kCom1Vector), UartInterrupt);

  // Another program's mask bit changes meanwhile and must stay as it is now.
  platform::PortOut(platform::kPicMaskPort, platform::PortIn(platform::kPicMaskPort) ^ 0x01);
  UartClose();
  EXPECT_EQ(Reg(1), 0x05);
  EXPECT_EQ(Reg(4), 0x01);
  EXPECT_EQ(platform::PortIn(platform::kPicMaskPort), mask ^ 0x01);
  EXPECT_EQ(platform::GetInterruptVector(kCom1Vector), before);
  EXPECT_FALSE(UartActive());
}

TEST_F(UartDriver, SpeedProgramsTheDivisorAndTheHostLine) {
  UartSetSpeed(9600);  // closed: nothing happens
  // 48 is the divisor the simulated line starts with, 115200 / 48 = 2400. 9600 would have made it
  // 12.
  EXPECT_EQ(Divisor(), 48);
  Open();
  struct Case {
    uint16_t speed, divisor;
  } cases[] = {{0, 57600}, {1, 57600}, {300, 384}, {2400, 48}, {9600, 12}, {19200, 6}, {38400, 3}};
  for (const Case& c : cases) {
    UartSetSpeed(c.speed);
    EXPECT_EQ(Divisor(), c.divisor) << c.speed;
    EXPECT_EQ(pc.line->params.Speed, 115200u / c.divisor) << c.speed;
    EXPECT_FALSE(Reg(3) & 0x80) << "divisor latch closed again";
  }
}

TEST_F(UartDriver, LineControlByParityCodeKeepsTheBreakBit) {
  Open();
  struct Case {
    uint8_t code, stop, lcr;
    char parity;
    int data;
  } cases[] = {{0, 1, 0x03, 'N', 8}, {1, 1, 0x1A, 'E', 7}, {2, 1, 0x0A, 'O', 7},
               {3, 1, 0x3A, 'S', 7}, {4, 1, 0x2A, 'M', 7}, {5, 1, 0x03, 'N', 8},
               {1, 2, 0x1E, 'E', 7}};
  for (const Case& c : cases) {
    // Each round starts with only the break bit set, so no format bits are left from the round
    // before. Code 1 with two stop bits then gives 0x40 | 0x1A | 0x04 = 0x5E.
    platform::PortOut(kCom1 + 3, 0x40);
    UartSetLineControl(c.code, c.stop);
    EXPECT_EQ(Reg(3), 0x40 | c.lcr) << int{c.code} << "/" << int{c.stop};
    EXPECT_EQ(pc.line->params.Parity, c.parity) << int{c.code};
    EXPECT_EQ(pc.line->params.DataBits, c.data) << int{c.code};
    EXPECT_EQ(pc.line->params.StopBits, c.stop) << int{c.code};
  }
}

TEST_F(UartDriver, ReceiveRingHoldsOneHundredAndTwentyEightBytes) {
  Open();
  EXPECT_EQ(UartReadChar(), 0) << "nothing received: no wait";
  std::string bytes;
  // One byte more than the ring holds, in a repeating alphabet, so that a lost or misplaced byte
  // shows up in the comparison.
  for (int i = 0; i < 129; ++i) bytes += static_cast<char>('A' + i % 26);
  pc.line->Send(bytes);
  platform::LetHardwareRun();
  std::string read;
  while (!UartRxEmpty()) read += static_cast<char>(UartReadChar());
  EXPECT_EQ(read, bytes.substr(0, 128)) << "the 129th byte is dropped";

  // After 128 writes and 128 reads both positions are back at 1, so these bytes go into slots that
  // have been used before.
  pc.line->Send("xy");  // the ring wraps and goes on
  platform::LetHardwareRun();
  EXPECT_EQ(UartReadChar(), 'x');
  EXPECT_EQ(UartReadChar(), 'y');
}

// The program's ring updates depend on this: a handler running between a position change and its
// count would see the two disagree. The byte is held back rather than lost, and is taken once
// interrupts are enabled.
TEST_F(UartDriver, TheHandlerNeverRunsInsideADisabledSection) {
  Open();
  platform::DisableInterrupts();
  pc.line->Send("k");
  platform::LetHardwareRun();
  EXPECT_TRUE(UartRxEmpty());
  platform::EnableInterrupts();
  EXPECT_FALSE(UartRxEmpty());

  // Masked at the 8259, nothing is taken either.
  platform::PortOut(platform::kPicMaskPort, platform::PortIn(platform::kPicMaskPort) | kIrq4);
  pc.line->Send("m");
  platform::LetHardwareRun();
  // Only the earlier byte is in the ring; the one sent while the IRQ was masked has not been
  // collected.
  EXPECT_EQ(UartReadChar(), 'k');
  EXPECT_TRUE(UartRxEmpty());
}

TEST_F(UartDriver, AFifoLeftOnDoesNotHideTheInterruptSource) {
  // This is written before the open because UartOpen leaves the FIFO setting alone.
  platform::PortOut(kCom1 + 2, 0x01);  // FIFO enabled: IIR bits 6 and 7 set
  ASSERT_EQ(Reg(2) & 0xC0, 0xC0);
  Open();
  pc.line->Send("ok");
  platform::LetHardwareRun();
  EXPECT_EQ(UartReadChar(), 'o');
  EXPECT_EQ(UartReadChar(), 'k');
  UartSendString("sent");
  EXPECT_EQ(pc.line->sent, "sent");
}

TEST_F(UartDriver, LinesEndWithNulCrLf) {
  Open();
  UartSendLine("Hi");
  UartSendLine("");
  // The length of 8 is given because the expected text contains NULs: two letters and two endings
  // of three bytes each.
  EXPECT_EQ(pc.line->sent, std::string("Hi\0\r\n\0\r\n", 8));
}

TEST_F(UartDriver, ClearToSendOffStopsAfterTheByteInProgressAndOnResumes) {
  Open();
  // Clear-to-send goes off after the third byte, so the handler switches the transmit interrupt
  // off with five bytes still in the ring.
  pc.line->cts_off_after = 3;
  UartSendString("abcdefgh");  // room for sixteen: queued without waiting
  EXPECT_EQ(pc.line->sent, "abc");

  pc.line->modem.ClearToSend = true;
  platform::LetHardwareRun();  // the modem-status interrupt restarts sending
  EXPECT_EQ(pc.line->sent, "abcdefgh");
}

TEST_F(UartDriver, FullTransmitRingWaitsAndALostCarrierEndsTheWait) {
  pc.line->modem.ClearToSend = false;
  Open();
  // Sixteen bytes fill the ring exactly. With clear-to-send off none of them leaves, so a
  // seventeenth has no room.
  UartSendString(std::string(16, '.'));
  EXPECT_EQ(pc.line->sent, "");
  EXPECT_FALSE(UartTxReady());
  // The next byte waits; carrier going meanwhile ends the wait and the call.
  pc.line->modem.Carrier = false;
  try {
    UartSendChar('!');
    FAIL() << "the send returned without room";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_EQ(end.Code, 0);
  }
}

TEST_F(UartDriver, LostCarrierEndsTheCallAtTheNextSendOrRead) {
  for (bool send : {true, false}) {
    SCOPED_TRACE(send ? "send" : "read");
    // Each round gets its own PC with carrier present, since the first round ends with the carrier
    // lost.
    MemoryPc fresh;
    uint16_t status = 99;
    UartOpen(1, status);
    ASSERT_EQ(status, kUartOpened);
    fresh.line->modem.Carrier = false;
    platform::LetHardwareRun();
    try {
      if (send) {
        UartSendChar('x');
      } else {
        UartReadChar();
      }
      FAIL() << "the call went on";
    } catch (const platform::ProgramEnd& end) {
      EXPECT_EQ(end.Code, 0);
      EXPECT_EQ(end.Message, "Carrier Dropped!\a");
    }
    EXPECT_EQ(fresh.line->sent, "");
    // Throwing does not close the driver. Without this call the second round's open would answer
    // kUartAlreadyOpen.
    UartClose();
  }
}

// Empty for reading and ready for sending are the answers that keep a polling loop from waiting on
// a closed port.
TEST_F(UartDriver, ClosedDriverReportsNothingAndTouchesNothing) {
  EXPECT_TRUE(UartRxEmpty());
  EXPECT_TRUE(UartTxReady());
  EXPECT_FALSE(UartCarrier());
  UartLowerDtr();
  EXPECT_TRUE(pc.line->dtr);
  Open();
  UartLowerDtr();
  EXPECT_FALSE(pc.line->dtr) << "DTR low hangs up";
}

TEST_F(UartDriver, EndOfProgramHandlerGivesThePortBack) {
  platform::InterruptHandler before = platform::GetInterruptVector(kCom1Vector);
  UartInstallEndHandler();
  Open();
  // Here the handler closes the port; the fixture's own UartClose then finds the driver inactive
  // and returns.
  platform::RunProgramEndHandlers();
  EXPECT_FALSE(UartActive());
  EXPECT_EQ(platform::GetInterruptVector(kCom1Vector), before);
}

}  // namespace
}  // namespace vorlan::doorkit
