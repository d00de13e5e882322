// Line ends of the two serial drivers, and the line of a remote call.
#include "doorkit/serial/caller_port.h"

#include <string>

#include "doorkit/serial/fossil_driver.h"
#include "doorkit/serial/uart_driver.h"
#include "platform/pc.h"

namespace vorlan::doorkit {

void CallerPort::SendLine(bool Fossil, std::string_view s) {
  SendString(Fossil, s);
  if (Fossil) {
    SendString(Fossil, "\r\n");
  } else {
    SendString(Fossil, std::string_view("\0\r\n", 3));
  }
}

void SerialCallerPort::SendString(bool Fossil, std::string_view s) {
  if (Fossil) {
    FossilSendString(s);
  } else {
    UartSendString(s);
  }
}

void SerialCallerPort::SendChar(bool Fossil, char ch) {
  if (Fossil) {
    FossilSendChar(ch);
  } else {
    UartSendChar(ch);
  }
}

bool SerialCallerPort::CharReady(bool Fossil) {
  if (Fossil) return FossilCharReady();
  platform::LetHardwareRun();
  if (UartActive() && !UartCarrier()) CarrierDropped();
  return !UartRxEmpty();
}

uint8_t SerialCallerPort::ReadChar(bool Fossil) {
  if (Fossil) return FossilReadChar();
  platform::LetHardwareRun();
  return UartReadChar();
}

void SerialCallerPort::DropCarrier(bool Fossil) {
  vorlan::doorkit::DropCarrier(Fossil);
}

int SerialCallerPort::WaitHandle() const {
  return platform::SerialWaitHandle();
}

}  // namespace vorlan::doorkit
