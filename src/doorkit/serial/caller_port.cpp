// Line ends of the two serial drivers, and the line of a remote call.
#include "doorkit/serial/caller_port.h"

#include <string>

#include "doorkit/serial/fossil_driver.h"
#include "doorkit/serial/uart_driver.h"
#include "platform/pc.h"

namespace vorlan::doorkit {

void CallerPort::SendLine(bool fossil, std::string_view s) {
  SendString(fossil, s);
  if (fossil) {
    SendString(fossil, "\r\n");
  } else {
    // The length is given because a view built from the bare literal would end at its leading NUL
    // and be empty.
    SendString(fossil, std::string_view("\0\r\n", 3));
  }
}

void SerialCallerPort::SendString(bool fossil, std::string_view s) {
  if (fossil) {
    FossilSendString(s);
  } else {
    UartSendString(s);
  }
}

void SerialCallerPort::SendChar(bool fossil, char ch) {
  if (fossil) {
    FossilSendChar(ch);
  } else {
    UartSendChar(ch);
  }
}

bool SerialCallerPort::CharReady(bool fossil) {
  if (fossil) return FossilCharReady();
  platform::LetHardwareRun();
  // Carrier is checked at each UART poll, ahead of the receive buffer and only while the driver is
  // active; the FOSSIL path has returned above without this check.
  if (UartActive() && !UartCarrier()) CarrierDropped();
  return !UartRxEmpty();
}

uint8_t SerialCallerPort::ReadChar(bool fossil) {
  if (fossil) return FossilReadChar();
  platform::LetHardwareRun();
  return UartReadChar();
}

void SerialCallerPort::DropCarrier(bool fossil) {
  // Qualified to reach the free function: the bare name would find this member and call itself
  // without end.
  vorlan::doorkit::DropCarrier(fossil);
}

int SerialCallerPort::WaitHandle() const {
  return platform::SerialWaitHandle();
}

}  // namespace vorlan::doorkit
