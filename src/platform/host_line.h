// The Linux side of a COM port: the host line its UART or FOSSIL driver is
// bridged to.
//
// COM n is the serial device /dev/ttyS<n-1> unless the environment variable
// VORLAN_COM<n> names another device (a USB adapter, one end of a
// pseudo-terminal pair) or the word "stdio": the door's own standard input
// and output, as Linux boards run their doors.
//
// Every kind of line answers the same few calls. A line that is not a real
// serial device (a pseudo-terminal, stdio, a socket) has carrier while its
// far end is open; it loses it for good when the far end goes away, however
// the system reports that (end of input, EIO, POLLHUP), or when the door
// lowers DTR to hang up.
//
// To add a kind of line: derive from HostLine (or from DescriptorLine when
// the line is one or two descriptors), and recognise its name in
// MakeHostLine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorlan::platform {

// The line format a driver programs (speed from the divisor, the rest from
// the line control register or the FOSSIL parameter byte).
struct LineParameters {
  uint32_t Speed = 2400;  // bits per second
  int DataBits = 8;       // 5 to 8
  char Parity = 'N';      // N, E, O, M (always 1), S (always 0)
  int StopBits = 1;       // 1 or 2
  bool CtsFlow = true;    // send only while clear-to-send is on
  bool operator==(const LineParameters&) const = default;
};

// The modem's status lines as the far end shows them.
struct ModemStatus {
  bool Carrier = false;  // data carrier detect
  bool ClearToSend = false;
  bool DataSetReady = false;
  bool Ring = false;
  bool operator==(const ModemStatus&) const = default;
};

class HostLine {
 public:
  virtual ~HostLine() = default;

  // Opens the line; on failure `error` says why, for the sysop.
  virtual bool Open(std::string& error) = 0;
  // Gives the line back as it was found; safe to call twice.
  virtual void Close() = 0;

  // Reads what has arrived, at most `max` bytes, waiting up to `timeout_ms`
  // for the first (0: only what is there already). Answers the number of
  // bytes read; 0 also once the line has hung up.
  virtual std::size_t Read(uint8_t* buf, std::size_t max, int timeout_ms) = 0;
  // Sends the bytes at the line's pace. After a hang-up they are dropped.
  virtual void Write(std::string_view bytes) = 0;

  virtual ModemStatus Modem() = 0;
  // The driver's modem-control outputs. DTR going low hangs up.
  virtual void SetModemControl(bool dtr, bool rts) = 0;
  // DTR as the line was found at open (what the board left it as).
  virtual bool DtrAtOpen() const { return true; }
  // A real serial device is programmed; other lines only record the format.
  virtual void SetLineParameters(const LineParameters& params) = 0;
  virtual LineParameters Parameters() const = 0;

  // A descriptor that becomes readable when the far end sends (or hangs
  // up), for the door's waits; -1 when there is none to wait on, also after
  // a hang-up, so that a wait never spins on a dead line.
  virtual int WaitHandle() const = 0;
  // True when this line is the door's own standard input and output.
  virtual bool IsStdio() const { return false; }
};

// The host line's name for COM `com` (1-4): the name the door set for this
// call (SetHostLineName), else VORLAN_COM<com>, else /dev/ttyS<com-1>.
std::string HostLineName(int com);

// Connects COM `com` to the named line for this call, whatever VORLAN_COM<com>
// says: how the door follows --stdio, --connect and a DOOR32.SYS socket.
void SetHostLineName(int com, std::string name);

// A line of the kind its name says: "stdio", "tcp:HOST:PORT[,telnet]",
// "socket:FD" (socket_line.h), a pseudo-terminal or a serial device. Not
// opened yet.
std::unique_ptr<HostLine> MakeHostLine(int com);

// How the emulated PC finds the line of a COM port; tests put in-memory
// lines in its place.
using HostLineFactory = std::function<std::unique_ptr<HostLine>(int com)>;

// True once the door's standard input and output have been opened as the
// caller's line: the local screen and keyboard are then absent.
bool StdioIsCallerLine();

// True when standard output is a terminal (the sysop's screen); a board that
// starts the door with it on /dev/null or a pipe sees only standard error.
bool StandardOutputIsTerminal();

// Writes a line to standard error at once.
void WriteToStandardError(const std::string& text);

}  // namespace vorlan::platform
