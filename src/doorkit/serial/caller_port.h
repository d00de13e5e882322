// The caller's line as the door kit sees it: whichever serial driver serves
// the call (the FOSSIL driver or the built-in UART driver), chosen per call
// by the `fossil` routing flag each call passes.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorlan::doorkit {

class CallerPort {
 public:
  virtual ~CallerPort() = default;
  // FossilSendString / UartSendString.
  virtual void SendString(bool fossil, std::string_view s) = 0;
  // FossilSendChar / UartSendChar.
  virtual void SendChar(bool fossil, char ch) = 0;
  // FossilCharReady / not UartRxEmpty.
  virtual bool CharReady(bool fossil) = 0;
  // FossilReadChar (waits) / UartReadChar (0 when nothing is waiting).
  virtual uint8_t ReadChar(bool fossil) = 0;
  // FossilLowerDtr / UartLowerDtr.
  virtual void DropCarrier(bool fossil) = 0;
  // A descriptor that becomes readable when the caller sends, or -1.
  virtual int WaitHandle() const { return -1; }

  // The two drivers end a line differently: FOSSIL with CR LF, the UART
  // driver with a NUL ahead of CR LF.
  void SendLine(bool fossil, std::string_view s);
};

// The line of a local call: nothing is connected, nothing is ever waiting.
class NoCallerPort : public CallerPort {
 public:
  void SendString(bool, std::string_view) override {}
  void SendChar(bool, char) override {}
  bool CharReady(bool) override { return false; }
  uint8_t ReadChar(bool) override { return 0; }
  void DropCarrier(bool) override {}
};

// The line of a remote call: the FOSSIL driver or the built-in UART driver,
// as the flag of each call says. Waiting for a key from the UART driver
// also notices a caller who has gone, so that a call whose caller hung up
// ends at once rather than at the next text sent.
class SerialCallerPort : public CallerPort {
 public:
  void SendString(bool fossil, std::string_view s) override;
  void SendChar(bool fossil, char ch) override;
  bool CharReady(bool fossil) override;
  uint8_t ReadChar(bool fossil) override;
  void DropCarrier(bool fossil) override;
  int WaitHandle() const override;
};

}  // namespace vorlan::doorkit
