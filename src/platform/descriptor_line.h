// Host lines made of file descriptors: the door's standard input and output,
// and terminal devices (pseudo-terminals and real serial devices).
#pragma once

#include <memory>
#include <string>

#include "platform/host_line.h"

namespace vorlan::platform {

// Reading, writing and hang-up detection on one or two descriptors. The
// line has carrier until the far end goes away or DTR is lowered.
class DescriptorLine : public HostLine {
 public:
  std::size_t Read(uint8_t* buf, std::size_t max, int timeout_ms) override;
  void Write(std::string_view bytes) override;
  ModemStatus Modem() override;
  void SetModemControl(bool dtr, bool rts) override;
  void SetLineParameters(const LineParameters& params) override { params_ = params; }
  LineParameters Parameters() const override { return params_; }
  int WaitHandle() const override { return hung_up_ ? -1 : in_fd_; }

 protected:
  void HangUp() { hung_up_ = true; }
  bool HungUp() const { return hung_up_; }

  int in_fd_ = -1;
  int out_fd_ = -1;
  bool dtr_ = true;
  LineParameters params_;

 private:
  bool hung_up_ = false;
};

// The door's standard input and output as the caller's line. The local
// console steps aside once this line is open: nothing else is written to
// standard output and standard input is no longer the sysop's keyboard.
// Raw mode on a terminal is the console's business (it sets it at start-up
// and restores it at the end).
class StdioLine : public DescriptorLine {
 public:
  bool Open(std::string& error) override;
  void Close() override {}
  bool IsStdio() const override { return true; }
};

// A terminal device named by path. A pseudo-terminal is made raw and its
// line format only recorded; a real serial device is programmed through
// termios and its modem lines are read and set through the modem ioctls.
// Either is opened without becoming the controlling terminal and left as it
// was found at Close.
class TerminalDeviceLine : public DescriptorLine {
 public:
  explicit TerminalDeviceLine(std::string path);
  ~TerminalDeviceLine() override;
  TerminalDeviceLine(const TerminalDeviceLine&) = delete;
  TerminalDeviceLine& operator=(const TerminalDeviceLine&) = delete;

  bool Open(std::string& error) override;
  void Close() override;
  ModemStatus Modem() override;
  void SetModemControl(bool dtr, bool rts) override;
  bool DtrAtOpen() const override { return dtr_at_open_; }
  void SetLineParameters(const LineParameters& params) override;

  bool IsPseudoTerminal() const { return pseudo_; }

 private:
  void Program();

  std::string path_;
  int fd_ = -1;
  bool pseudo_ = false;
  bool dtr_at_open_ = true;
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace vorlan::platform
