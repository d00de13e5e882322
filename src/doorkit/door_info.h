// The caller's record from the board's drop file, held for the whole call.
#pragma once

#include <cstdint>
#include <string>

namespace vorlan::doorkit {

struct DoorInfo {
  std::string CallerName;   // up to 40, upper case
  std::string City;         // up to 40
  std::string PhoneNumber;  // up to 40
  std::string MenuName;     // up to 40
  int16_t CurrUserLine3 = 0;
  int16_t TimeAllowed = 0;
  int16_t SecurityLevel = 0;
  int16_t ConnectSpeed = 0;
  uint16_t PortSpeed = 0;
  uint8_t ComPort = 0;
  uint8_t StopBits = 0;
  uint8_t DataBits = 0;
  bool LocalMode = true;  // true until a drop file says otherwise
  bool AnsiCaller = false;
  bool IbmGraphics = false;
  bool NoGraphics = false;
  char Parity = 'N';

  // Read from the drop files of today's boards (DOOR.SYS, DOOR32.SYS).
  uint32_t BoardSpeed = 0;  // the speed as the board gave it, also beyond 16 bits; 0 if none
  int16_t NodeNumber = 0;   // the node the board says the call is on; 0 if none
  uint8_t CommType = 0;     // DOOR32.SYS: 0 local, 1 serial port, 2 inherited socket
  int32_t CommHandle = -1;  // DOOR32.SYS line 2 for comm types 0 and 2 (a socket), -1 for none
};

// DOOR32.SYS comm types.
inline constexpr uint8_t kCommLocal = 0;
inline constexpr uint8_t kCommSerial = 1;
inline constexpr uint8_t kCommSocket = 2;

inline constexpr std::size_t kDoorTextCapacity = 40;

}  // namespace vorlan::doorkit
