// The caller's record from the board's drop file, held for the whole call.
#pragma once

#include <cstdint>
#include <string>

namespace vorlan {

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
};

inline constexpr std::size_t kDoorTextCapacity = 40;

}  // namespace vorlan
