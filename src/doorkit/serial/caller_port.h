// The caller's line as the door kit sees it: whichever serial driver serves
// the call (the FOSSIL driver or the built-in UART driver), chosen per call
// by the `Fossil` routing flag.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorlan::doorkit {

class CallerPort {
 public:
  virtual ~CallerPort() = default;
  // FossilSendString / UartSendString.
  virtual void SendString(bool Fossil, std::string_view s) = 0;
  // FossilSendChar / UartSendChar.
  virtual void SendChar(bool Fossil, char ch) = 0;
  // FossilCharReady / not UartRxEmpty.
  virtual bool CharReady(bool Fossil) = 0;
  // FossilReadChar (waits) / UartReadChar (0 when nothing is waiting).
  virtual uint8_t ReadChar(bool Fossil) = 0;
  // FossilLowerDtr / UartLowerDtr.
  virtual void DropCarrier(bool Fossil) = 0;
  // A descriptor that becomes readable when the caller sends, or -1.
  virtual int WaitHandle() const { return -1; }

  // The two drivers end a line differently: FOSSIL with CR LF, the UART
  // driver with a NUL ahead of CR LF.
  void SendLine(bool Fossil, std::string_view s);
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
  void SendString(bool Fossil, std::string_view s) override;
  void SendChar(bool Fossil, char ch) override;
  bool CharReady(bool Fossil) override;
  uint8_t ReadChar(bool Fossil) override;
  void DropCarrier(bool Fossil) override;
  int WaitHandle() const override;
};

}  // namespace vorlan::doorkit
