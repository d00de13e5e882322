/*
 * Exercises the choice between the FOSSIL and UART drivers against an in-memory PC, and the
 * parameter byte on its own. Each port test builds its PC, calls OpenPort, and then looks at the
 * flag, the status and the line settings that resulted. Both drivers keep their state in globals,
 * so the fixture resets it after each test.
 */
#include "doorkit/serial/fossil_driver.h"

#include <gtest/gtest.h>

#include "doorkit/serial/uart_driver.h"
#include "support/memory_line.h"

namespace vorlan::doorkit {
namespace {

using testing::MemoryPc;

// For 300 with parity code 2 the sum is 0x03 | 0x40 | 0x08 = 0x4B. 57600 has no table entry, so
// parity code 1 gives 0x03 | 0x18 = 0x1B, the same byte as 19200.
TEST(FossilParamByteTest, SpeedParityAndEightDataBits) {
  struct Case {
    uint16_t speed;
    uint8_t parity, byte;
  } cases[] = {{2400, 0, 0xA3},
               {9600, 0, 0xE3},
               {19200, 1, 0x1B},
               {300, 2, 0x4B},
               {38400, 1, 0x3B},
               {600, 0, 0x63},
               {1200, 0, 0x83},
               {4800, 2, 0xCB},
               // a speed without a code leaves the speed bits 0, read as 19200
               {14400, 0, 0x03},
               {57600, 1, 0x1B}};
  for (const Case& c : cases) {
    EXPECT_EQ(FossilParamByte(c.speed, c.parity), c.byte) << c.speed << "/" << int{c.parity};
  }
}

class SerialPort : public ::testing::Test {
 protected:
  ~SerialPort() override {
    UartClose();
    Fossil() = FossilState{};
  }
};

TEST_F(SerialPort, FossilAnswersAndTakesTheLineFormat) {
  MemoryPc pc;
  bool fossil = true;
  // 77 is none of the UART status codes, so finding it afterwards proves that nothing was written.
  uint16_t status = 77;
  OpenPort(fossil, 1, 2400, 1, status);
  EXPECT_TRUE(fossil);
  EXPECT_EQ(status, 77) << "the FOSSIL path leaves the status alone";
  EXPECT_FALSE(UartActive());
  EXPECT_EQ(pc.line->params.Speed, 2400u);
  EXPECT_EQ(pc.line->params.Parity, 'E');
  EXPECT_EQ(pc.line->params.DataBits, 8);

  FossilSendLine("Hi");
  EXPECT_EQ(pc.line->sent, "Hi\r\n");
  EXPECT_FALSE(FossilCharReady());
  pc.line->Send("k");
  EXPECT_TRUE(FossilCharReady());
  EXPECT_EQ(FossilReadChar(), 'k');
  DropCarrier(true);
  EXPECT_FALSE(pc.line->dtr);
}

TEST_F(SerialPort, WithoutAFossilTheUartDriverServes) {
  MemoryPc pc;
  bool fossil = false;
  uint16_t status = 77;
  OpenPort(fossil, 1, 9600, 2, status);
  EXPECT_EQ(status, kUartOpened);
  EXPECT_TRUE(UartActive());
  EXPECT_EQ(pc.line->params.Speed, 9600u);
  EXPECT_EQ(pc.line->params.Parity, 'O');
  EXPECT_EQ(pc.line->params.DataBits, 7);
  ClosePort(false);
  EXPECT_FALSE(UartActive());
}

// The flag turns false although the UART is refused too. The driver therefore stays inactive, and
// UartLowerDtr returns before it touches a register.
TEST_F(SerialPort, NoDriverAnsweringFallsBackToTheUart) {
  MemoryPc pc(false);  // COM1 cannot be opened
  bool fossil = true;
  uint16_t status = 77;
  OpenPort(fossil, 1, 2400, 0, status);
  EXPECT_FALSE(fossil);
  EXPECT_EQ(status, kUartNotPresent);
  EXPECT_FALSE(UartActive());
  DropCarrier(false);  // closed: nothing happens
}

}  // namespace
}  // namespace vorlan::doorkit
