// The far end of a remote call: a pseudo-terminal pair whose slave end the door opens as its
// COM port, and whose master end the test holds as the caller's terminal, read back through
// libvterm.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "door_fixture.h"
#include "harness.h"

namespace vorlan::e2e {

class CallerTerminal {
 public:
  CallerTerminal();
  // The caller at the far end of a socket the test holds (its end of a socket pair, or a
  // connection the door made to the test's listener); the terminal owns it from now on.
  explicit CallerTerminal(int socket_fd);
  ~CallerTerminal();
  CallerTerminal(const CallerTerminal&) = delete;
  CallerTerminal& operator=(const CallerTerminal&) = delete;

  // The device the door is to open (for VORLAN_COM<n>).
  const std::string& Device() const { return device_; }

  void Type(std::string_view bytes);
  ::testing::AssertionResult WaitForText(std::string_view text, Millis timeout = 5s);
  // Waits until the raw stream from the door holds `bytes`.
  ::testing::AssertionResult WaitForBytes(std::string_view bytes, Millis timeout = 5s);
  void Settle(Millis duration);
  // The caller goes away: the terminal's end of the line is closed, as when the modem or the
  // pseudo-terminal pair is gone.
  void HangUp();

  // Reads what the door has sent so far, without waiting.
  void Poll();
  const TerminalScreen& Screen() const { return *term_; }
  const std::string& RawOutput() const { return raw_; }
  // Run on every turn of the caller's waits (see DoorProcess::also_pump).
  std::function<void()> also_pump;

 private:
  ::testing::AssertionResult WaitUntil(const std::function<bool()>& done, Millis timeout,
                                       std::string_view what);
  int master_ = -1;
  int slave_ = -1;
  std::string device_;
  std::unique_ptr<TerminalScreen> term_;
  std::string raw_;
};

// A call from COM1 at 2400 baud to The Gallows BBS, the caller on a terminal of his own.
class RemoteDoorTest : public DoorTest {
 protected:
  RemoteDoorTest() {
    drop.port = "COM1";
    drop.speed = "2400 BAUD,N,8,1";
    InstallGallows(inst);
  }
  ~RemoteDoorTest() override { door.reset(); }

  // Starts the door on the caller's line; waiting on either side keeps both read.
  DoorProcess& StartRemote(DoorOptions options = StillClock()) {
    options.env.emplace_back("VORLAN_COM1", caller.Device());
    DoorProcess& d = Start(std::move(options));
    d.also_pump = [this] { caller.Poll(); };
    caller.also_pump = [&d] { d.Poll(); };
    return d;
  }

  CallerTerminal caller;
};

}  // namespace vorlan::e2e
