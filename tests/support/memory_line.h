// A COM port's host line in memory, and an emulated PC wired to it, for
// tests of the serial drivers.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/host_line.h"
#include "platform/pc_machine.h"

namespace vorlan::testing {

// What the far end sends, what reached it, and its modem lines, all set and
// read by the test.
class MemoryLine : public platform::HostLine {
 public:
  bool Open(std::string&) override { return true; }
  void Close() override { closed = true; }
  std::size_t Read(uint8_t* buf, std::size_t max, int) override {
    std::size_t n = 0;
    while (n < max && !incoming.empty()) {
      buf[n++] = incoming.front();
      incoming.pop_front();
    }
    return n;
  }
  void Write(std::string_view bytes) override {
    for (char c : bytes) {
      sent += c;
      if (sent.size() == cts_off_after) modem.ClearToSend = false;
    }
  }
  platform::ModemStatus Modem() override { return modem; }
  void SetModemControl(bool on, bool rts_on) override {
    dtr = on;
    rts = rts_on;
  }
  void SetLineParameters(const platform::LineParameters& p) override { params = p; }
  platform::LineParameters Parameters() const override { return params; }
  int WaitHandle() const override { return -1; }

  void Send(std::string_view bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }

  std::deque<uint8_t> incoming;
  std::string sent;
  platform::ModemStatus modem{true, true, true, false};
  std::size_t cts_off_after = 0;  // clear-to-send drops when this many bytes were sent
  bool dtr = true;
  bool rts = true;
  bool closed = false;
  platform::LineParameters params;
};

// Installs a fresh emulated PC whose COM1 is `line` (COM1 has no line when
// `line` is null; the other ports never have one) and removes it again.
class MemoryPc {
 public:
  explicit MemoryPc(bool com1_present = true) {
    if (com1_present) pending_ = std::make_unique<MemoryLine>();
    line = pending_.get();
    platform::InstallMachine(std::make_unique<platform::PcMachine>(
        [this](int com) -> std::unique_ptr<platform::HostLine> {
          if (com != 1) return nullptr;
          return std::move(pending_);
        }));
  }
  ~MemoryPc() { platform::InstallMachine(nullptr); }
  MemoryPc(const MemoryPc&) = delete;
  MemoryPc& operator=(const MemoryPc&) = delete;

  MemoryLine* line;  // owned by the machine once COM1 was first touched

 private:
  std::unique_ptr<MemoryLine> pending_;
};

}  // namespace vorlan::testing
