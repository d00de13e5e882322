/*
 * Feeds made-up drop files to ReadCurrUser and ReadDorInfo and checks the DoorInfo fields they
 * leave. CurrUser and DorInfo build a complete file in which only the lines under test vary, and
 * ReadWith writes that text to a temporary file and runs the reader over it. A starting DoorInfo
 * is passed in where a test must tell a field left alone from one that was set.
 */
#include "doorkit/drop_files.h"

#include <gtest/gtest.h>

#include "doorkit/drop_file_fixture.h"
#include "platform/program_end.h"

namespace vorlan::doorkit {
namespace {

using testing::ReadWith;

std::string CurrUser(const std::string& port_speed, const std::string& connect,
                     const std::string& graphics = "ANSI") {
  return "john smith\r\n10\r\n3\r\n555-1234\r\nAnytown\r\n2\r\n" + port_speed +
         "\r\nN\r\n8\r\n1\r\n" + connect + "\r\nMain\r\n45\r\n" + graphics + "\r\n";
}

TEST(ReadCurrUserTest, ReadsEveryLine) {
  // The slash cuts the connect line to CONNECT 2400, and dropping its first eight characters
  // leaves 2400 as the connect speed.
  DoorInfo i = ReadWith(ReadCurrUser, CurrUser("2400", "CONNECT 2400/ARQ"));
  EXPECT_EQ(i.CallerName, "JOHN SMITH");
  EXPECT_EQ(i.SecurityLevel, 10);
  EXPECT_EQ(i.CurrUserLine3, 3);
  EXPECT_EQ(i.PhoneNumber, "555-1234");
  EXPECT_EQ(i.City, "Anytown");
  EXPECT_EQ(i.ComPort, 2);
  EXPECT_EQ(i.PortSpeed, 2400);
  EXPECT_EQ(i.Parity, 'N');
  EXPECT_EQ(i.DataBits, 8);
  EXPECT_EQ(i.StopBits, 1);
  EXPECT_FALSE(i.LocalMode);
  EXPECT_EQ(i.ConnectSpeed, 2400);
  EXPECT_EQ(i.MenuName, "Main");
  EXPECT_EQ(i.TimeAllowed, 45);
  EXPECT_TRUE(i.AnsiCaller);
}

// An empty connect text means a local call unless the port speed is 300. CONNECT alone is also
// reduced to nothing, so the 300 row is remote and takes its speed from the port line.
TEST(ReadCurrUserTest, ConnectLineDecidesLocalOrRemote) {
  struct Case {
    const char* speed;
    const char* connect;
    bool local;
    int16_t connect_speed;
  } cases[] = {
      {"2400", "", true, 0},
      {"300", "CONNECT", false, 300},
      {"2400", "connect 1200", false, 1200},
  };
  for (const auto& c : cases) {
    DoorInfo i = ReadWith(ReadCurrUser, CurrUser(c.speed, c.connect));
    EXPECT_EQ(i.LocalMode, c.local) << c.connect;
    EXPECT_EQ(i.ConnectSpeed, c.connect_speed) << c.connect;
  }
}

TEST(ReadCurrUserTest, GraphicsLineIsComparedExactly) {
  DoorInfo i = ReadWith(ReadCurrUser, CurrUser("2400", "", "ansi"));
  EXPECT_FALSE(i.AnsiCaller || i.IbmGraphics || i.NoGraphics);
  EXPECT_TRUE(ReadWith(ReadCurrUser, CurrUser("2400", "", "IBM")).IbmGraphics);
  EXPECT_TRUE(ReadWith(ReadCurrUser, CurrUser("2400", "", "NONE")).NoGraphics);
}

TEST(ReadCurrUserTest, ANumberLineThatIsNoNumberIsARunTimeError) {
  try {
    ReadWith(ReadCurrUser, "NAME\r\nten\r\n");
    FAIL();
  } catch (const platform::ProgramEnd& e) {
    EXPECT_EQ(e.Code, platform::kInvalidNumericFormat);
  }
}

std::string DorInfo(const std::string& port, const std::string& speed,
                    const std::string& end = "\r\n", const std::string& graphics = "1") {
  std::string s = "BOARD" + end + "SYS" + end + "OP" + end + port + end + speed + end + "0" + end +
                  "john" + end + "smith" + end + "Anytown" + end + graphics + end + "100" + end +
                  "45";
  return s;
}

TEST(ReadCurrUserTest, ControlCodesInTheNameAreDropped) {
  std::string file = CurrUser("2400", "CONNECT 2400");
  // Only the code bytes go: ESC is removed, but the printable [2J after it stays in the name.
  file.replace(0, 10, "jo\x1b[2Jhn\x07 smi\x7fth\x01");
  EXPECT_EQ(ReadWith(ReadCurrUser, file).CallerName, "JO[2JHN SMITH");
}

TEST(ReadDorInfoTest, ReadsTodaysFiles) {
  // LF-only line ends, no line end after the last line, names in lower case.
  for (const char* end : {"\r\n", "\n"}) {
    DoorInfo i = ReadWith(ReadDorInfo, DorInfo("COM0", "19200 BAUD,E,7,1", end));
    EXPECT_EQ(i.CallerName, "JOHN SMITH");
    EXPECT_TRUE(i.LocalMode);
    EXPECT_EQ(i.ComPort, 0);
    EXPECT_EQ(i.PortSpeed, 19200);
    EXPECT_EQ(i.Parity, 'E');
    EXPECT_EQ(i.DataBits, 7);
    EXPECT_EQ(i.StopBits, 1);
    EXPECT_EQ(i.City, "Anytown");
    EXPECT_TRUE(i.AnsiCaller);
    EXPECT_EQ(i.SecurityLevel, 100);
    EXPECT_EQ(i.TimeAllowed, 45);
    EXPECT_EQ(i.PhoneNumber, "No Phone record");
    EXPECT_EQ(i.MenuName, "No Menu record");
  }
}

TEST(ReadDorInfoTest, PortGraphicsAndExtraLines) {
  DoorInfo remote =
      ReadWith(ReadDorInfo, DorInfo("com2", "2400 BAUD,N,8,1", "\r\n", "0") + "\r\nEXTRA\r\n");
  EXPECT_FALSE(remote.LocalMode);
  EXPECT_EQ(remote.ComPort, 2);
  EXPECT_FALSE(remote.AnsiCaller);
  EXPECT_TRUE(remote.IbmGraphics);
  EXPECT_EQ(remote.TimeAllowed, 45);
}

TEST(ReadDorInfoTest, GraphicsLineOneAndTwoAreAnsi) {
  struct Case {
    const char* line;
    bool ansi;
  };
  // The line is compared as whole text without trimming, so a blank before the 2 makes it IBM
  // graphics, as does an empty line.
  for (Case c : {Case{"1", true}, Case{"2", true}, Case{"0", false}, Case{"3", false},
                 Case{" 2", false}, Case{"", false}}) {
    DoorInfo i = ReadWith(ReadDorInfo, DorInfo("COM1", "2400 BAUD,N,8,1", "\r\n", c.line));
    EXPECT_EQ(i.AnsiCaller, c.ansi) << "line 10 \"" << c.line << "\"";
    EXPECT_EQ(i.IbmGraphics, !c.ansi) << "line 10 \"" << c.line << "\"";
  }
}

TEST(ReadDorInfoTest, SpeedLineWithoutCommaKeepsTheBits) {
  DoorInfo before;
  before.DataBits = 8;
  before.StopBits = 1;
  before.Parity = 'E';
  DoorInfo i = ReadWith(ReadDorInfo, DorInfo("COM1", "38400", "\r\n"), before);
  // 38400 does not fit the int16_t ConnectSpeed and is held there as -27136; the cast back to
  // uint16_t gives 38400 again.
  EXPECT_EQ(i.PortSpeed, 38400);
  EXPECT_EQ(i.Parity, 'N');
  EXPECT_EQ(i.DataBits, 8);
  EXPECT_EQ(i.StopBits, 1);
  EXPECT_EQ(i.CallerName, "JOHN SMITH");
}

TEST(ReadDorInfoTest, ShortFileLeavesMissingFieldsAlone) {
  DoorInfo before;
  before.TimeAllowed = 7;
  DoorInfo i = ReadWith(ReadDorInfo, "BOARD\r\nSYS\r\nOP\r\nCOM0\r\n", before);
  EXPECT_EQ(i.TimeAllowed, 7);
  EXPECT_TRUE(i.LocalMode);
}

}  // namespace
}  // namespace vorlan::doorkit
