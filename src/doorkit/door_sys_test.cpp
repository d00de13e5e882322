#include "doorkit/door_sys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doorkit/drop_file_fixture.h"
#include "platform/program_end.h"

namespace vorlan::doorkit {
namespace {

using testing::ReadWith;

std::string Join(const std::vector<std::string>& lines, const std::string& end) {
  std::string s;
  for (const auto& l : lines) s += l + end;
  return s;
}

// A DOOR.SYS as a board writes it for a caller on COM2, line by line.
std::vector<std::string> DoorSys() {
  return {
      "COM2:",            // 1  port
      "57600",            // 2  connect speed
      "8",                // 3  data bits (8: no parity)
      "3",                // 4  node
      "115200",           // 5  locked port speed
      "Y",                // 6  screen display
      "N",                // 7  printer
      "Y",                // 8  page bell
      "Y",                // 9  caller alarm
      "Jane Doe",         // 10 full name
      "Springfield, IL",  // 11 calling from
      "555-1234",         // 12 home phone
      "555-9876",         // 13 data phone
      "SECRET",           // 14 password
      "100",              // 15 security level
      "42",               // 16 times on
      "12/21/26",         // 17 last call
      "2700",             // 18 seconds left
      "45",               // 19 minutes left
      "GR",               // 20 graphics
      "24",               // 21 page length
      "N",                // 22 expert mode
      "1,2,3",            // 23 conferences
      "1",                // 24 conference exited from
      "12/31/99",         // 25 expiration date
      "17",               // 26 user record number
      "Z",                // 27 protocol
      "0",                // 28 uploads
      "0",                // 29 downloads
      "0",                // 30 daily download K
      "9999",             // 31 daily download limit K
      "01/01/80",         // 32 birth date
      "C:\\BBS\\",        // 33 main directory
      "C:\\BBS\\GEN\\",   // 34 gen directory
      "Sam Sysop",        // 35 sysop's name
      "Hangman Jane",     // 36 alias
      "00:00",            // 37 event time
      "Y",                // 38 error-correcting connection
      "N",                // 39 ANSI in NG mode
      "Y",                // 40 record locking
      "7",                // 41 default colour
      "0",                // 42 time credits
      "12/21/26",         // 43 last new-files scan
      "10:00",            // 44 time of this call
      "09:00",            // 45 time of last call
      "999",              // 46 daily file limit
      "0",                // 47 files today
      "0",                // 48 K uploaded
      "0",                // 49 K downloaded
      "",                 // 50 comment
      "5",                // 51 doors opened
      "12",               // 52 messages left
  };
}

TEST(ReadDoorSysTest, FullFileGivesAliasTimeGraphicsPortSpeedAndNode) {
  DoorInfo i = ReadWith(ReadDoorSys, Join(DoorSys(), "\r\n"));
  EXPECT_EQ(i.CallerName, "HANGMAN JANE");
  EXPECT_EQ(i.TimeAllowed, 45);
  EXPECT_TRUE(i.AnsiCaller);
  EXPECT_FALSE(i.NoGraphics);
  EXPECT_FALSE(i.LocalMode);
  EXPECT_EQ(i.ComPort, 2);
  EXPECT_EQ(i.ConnectSpeed, static_cast<int16_t>(57600));
  EXPECT_EQ(i.BoardSpeed, 115200u);
  EXPECT_EQ(i.NodeNumber, 3);
  EXPECT_EQ(i.Parity, 'N');
  EXPECT_EQ(i.DataBits, 8);
  EXPECT_EQ(i.SecurityLevel, 100);
  EXPECT_EQ(i.City, "Springfield, IL");
  EXPECT_EQ(i.PhoneNumber, "555-1234");
}

TEST(ReadDoorSysTest, ShortFormWithLfEndsAndLocalPort) {
  // The 31-line form has no alias: the full name is used.
  std::vector<std::string> lines = DoorSys();
  lines.resize(31);
  lines[0] = "com0:";
  lines[1] = "0";
  lines[2] = "7";
  lines[4] = "";  // no locked rate: the connect speed stands
  lines[19] = "ng";
  DoorInfo i = ReadWith(ReadDoorSys, Join(lines, "\n"));
  EXPECT_EQ(i.CallerName, "JANE DOE");
  EXPECT_TRUE(i.LocalMode);
  EXPECT_EQ(i.ComPort, 0);
  EXPECT_EQ(i.BoardSpeed, 0u);
  EXPECT_EQ(i.Parity, 'E');
  EXPECT_FALSE(i.AnsiCaller);
  EXPECT_TRUE(i.NoGraphics);
  EXPECT_EQ(i.TimeAllowed, 45);
}

TEST(ReadDoorSysTest, MissingLinesKeepTheirFieldsAndABadNumberIsARunTimeError) {
  DoorInfo i = ReadWith(ReadDoorSys, "COM1:\n2400\n8\n1\n");  // no last line end, nothing after 4
  EXPECT_FALSE(i.LocalMode);
  EXPECT_EQ(i.PortSpeed, 2400);
  EXPECT_EQ(i.CallerName, "");
  EXPECT_EQ(i.TimeAllowed, 0);

  std::vector<std::string> lines = DoorSys();
  lines[18] = "forty";
  try {
    ReadWith(ReadDoorSys, Join(lines, "\r\n"));
    FAIL() << "a bad minutes line was accepted";
  } catch (const platform::ProgramEnd& e) {
    EXPECT_EQ(e.Code, platform::kInvalidNumericFormat);
  }
}

// A DOOR32.SYS, line by line; the comm type and handle come first.
std::string Door32(const std::string& type, const std::string& handle,
                   const std::string& alias = "Hangman Jane", const std::string& emulation = "1") {
  return Join(
      {
          type,            // 1  comm type
          handle,          // 2  comm handle
          "115200",        // 3  speed
          "Some BBS 1.0",  // 4  board software
          "17",            // 5  user record number
          "Jane Doe",      // 6  real name
          alias,           // 7  alias
          "100",           // 8  security level
          "30",            // 9  minutes left
          emulation,       // 10 emulation
          "12",            // 11 node
      },
      "\r\n");
}

TEST(ReadDoor32SysTest, CommTypeDecidesTheLine) {
  struct Case {
    const char* type;
    const char* handle;
    bool local;
    uint8_t port;
    int32_t handle_kept;
  } cases[] = {
      {"0", "0", true, 0, 0},       // local call
      {"0", "6", true, 0, 6},       // local, unless the door finds a socket at handle 6
      {"1", "2", false, 2, -1},     // serial port COM2
      {"1", "1234", false, 1, -1},  // an operating-system handle: COM1
      {"2", "7", false, 1, 7},      // inherited socket
      {"2", "-1", false, 1, -1},    // the board passes the connection otherwise
  };
  for (const auto& c : cases) {
    DoorInfo i = ReadWith(ReadDoor32Sys, Door32(c.type, c.handle));
    SCOPED_TRACE(std::string("type ") + c.type + " handle " + c.handle);
    EXPECT_EQ(i.LocalMode, c.local);
    EXPECT_EQ(i.ComPort, c.port);
    EXPECT_EQ(i.CommHandle, c.handle_kept);
    EXPECT_EQ(i.CommType, c.type[0] - '0');
  }
}

TEST(ReadDoor32SysTest, NameTimeEmulationSpeedAndNode) {
  DoorInfo i = ReadWith(ReadDoor32Sys, Door32("2", "5"));
  EXPECT_EQ(i.CallerName, "HANGMAN JANE");
  EXPECT_EQ(i.TimeAllowed, 30);
  EXPECT_TRUE(i.AnsiCaller);
  EXPECT_EQ(i.BoardSpeed, 115200u);
  EXPECT_EQ(i.NodeNumber, 12);
  EXPECT_EQ(i.SecurityLevel, 100);

  // A name's control codes would be terminal commands on both screens and in the bulletins.
  EXPECT_EQ(ReadWith(ReadDoor32Sys, Door32("0", "0", "Evil\x1b[2J\x07 One")).CallerName,
            "EVIL[2J ONE");

  DoorInfo plain = ReadWith(ReadDoor32Sys, Door32("0", "0", "", "0"));
  EXPECT_EQ(plain.CallerName, "JANE DOE");  // no alias: the real name
  EXPECT_FALSE(plain.AnsiCaller);
  EXPECT_TRUE(plain.NoGraphics);
}

}  // namespace
}  // namespace vorlan::doorkit
