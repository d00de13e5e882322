// DOOR.SYS and DOOR32.SYS readers.
#include "doorkit/door_sys.h"

#include <optional>
#include <string>
#include <vector>

#include "doorkit/door_context.h"
#include "doorkit/drop_files.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"
#include "strings/numbers.h"

namespace vorlan::doorkit {

namespace {

constexpr std::size_t kDoorSysLines = 52;
constexpr std::size_t kDoor32SysLines = 11;

// The first `count` lines of the file; the lines it does not hold are absent.
std::vector<std::string> ReadLines(platform::TextReader& f, std::size_t count) {
  std::vector<std::string> lines;
  while (lines.size() < count && !f.Eof()) lines.push_back(f.ReadLine());
  return lines;
}

std::string Trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Line n (1-based), blanks around it removed; nothing when the file has no
// such line or the line is empty.
std::optional<std::string> Line(const std::vector<std::string>& lines, std::size_t n) {
  if (n > lines.size()) return std::nullopt;
  std::string text = Trimmed(lines[n - 1]);
  if (text.empty()) return std::nullopt;
  return text;
}

// A number line: a signed decimal integer, or a run-time error.
std::optional<long> Number(const std::vector<std::string>& lines, std::size_t n) {
  std::optional<std::string> text = Line(lines, n);
  if (!text) return std::nullopt;
  const std::optional<long> value = strings::ParseInteger(*text);
  if (!value) platform::RunTimeError(platform::kInvalidNumericFormat, "drop file");
  return value;
}

}  // namespace

void ReadDoorSys(DoorInfo& info, platform::TextReader& f) {
  const std::vector<std::string> lines = ReadLines(f, kDoorSysLines);
  NoRecordTexts(info);
  info.StopBits = 1;

  if (std::optional<std::string> port = Line(lines, 1)) {
    // COMn: (the colon is optional); a bare number is the port too.
    std::string upper = *port;
    strings::UpperString(upper);
    std::size_t digit = upper.rfind("COM", 0) == 0 ? 3 : 0;
    info.ComPort = digit < upper.size() && upper[digit] >= '0' && upper[digit] <= '9'
                       ? static_cast<uint8_t>(upper[digit] - '0')
                       : 0;
    info.LocalMode = info.ComPort == 0;
  }
  if (std::optional<long> connect = Number(lines, 2)) {
    info.ConnectSpeed = static_cast<int16_t>(*connect);
    SetSpeed(info, *connect);
  }
  if (std::optional<long> bits = Number(lines, 3)) {
    info.DataBits = static_cast<uint8_t>(*bits);
    info.Parity = *bits == 7 ? 'E' : 'N';
  }
  if (std::optional<long> node = Number(lines, 4)) info.NodeNumber = static_cast<int16_t>(*node);
  if (std::optional<long> dte = Number(lines, 5); dte && *dte > 0) SetSpeed(info, *dte);

  std::optional<std::string> alias = Line(lines, 36);
  if (std::optional<std::string> name = alias ? alias : Line(lines, 10))
    info.CallerName = CallerNameFrom(*name);
  if (std::optional<std::string> city = Line(lines, 11))
    info.City = city->substr(0, kDoorTextCapacity);
  if (std::optional<std::string> phone = Line(lines, 12)) {
    info.PhoneNumber = phone->substr(0, kDoorTextCapacity);
  }
  if (std::optional<long> level = Number(lines, 15))
    info.SecurityLevel = static_cast<int16_t>(*level);
  if (std::optional<long> minutes = Number(lines, 19))
    info.TimeAllowed = static_cast<int16_t>(*minutes);
  if (std::optional<std::string> graphics = Line(lines, 20)) {
    std::string mode = *graphics;
    strings::UpperString(mode);
    info.AnsiCaller = mode == "GR";
    info.IbmGraphics = mode == "GR";
    info.NoGraphics = mode != "GR";
  }
}

void ReadDoor32Sys(DoorInfo& info, platform::TextReader& f) {
  const std::vector<std::string> lines = ReadLines(f, kDoor32SysLines);
  NoRecordTexts(info);
  info.Parity = 'N';
  info.DataBits = 8;
  info.StopBits = 1;

  long type = Number(lines, 1).value_or(kCommLocal);
  long handle = Number(lines, 2).value_or(-1);
  info.CommType = static_cast<uint8_t>(type);
  info.LocalMode = type != kCommSerial && type != kCommSocket;
  if (type == kCommSerial) {
    // The handle names the COM port; a board that writes an operating-system
    // handle there gets COM1.
    info.ComPort = handle >= 1 && handle <= 4 ? static_cast<uint8_t>(handle) : 1;
  } else if (type == kCommSocket) {
    // The socket takes the place of COM1.
    info.ComPort = 1;
    info.CommHandle = static_cast<int32_t>(handle);
  } else {
    info.ComPort = 0;
    // Kept for a board that writes comm type 0 while it hands down the
    // caller's socket all the same; the door decides what the handle is.
    if (type == kCommLocal) info.CommHandle = static_cast<int32_t>(handle);
  }
  if (std::optional<long> speed = Number(lines, 3)) {
    info.ConnectSpeed = static_cast<int16_t>(*speed);
    SetSpeed(info, *speed);
  }
  std::optional<std::string> alias = Line(lines, 7);
  if (std::optional<std::string> name = alias ? alias : Line(lines, 6))
    info.CallerName = CallerNameFrom(*name);
  if (std::optional<long> level = Number(lines, 8))
    info.SecurityLevel = static_cast<int16_t>(*level);
  if (std::optional<long> minutes = Number(lines, 9))
    info.TimeAllowed = static_cast<int16_t>(*minutes);
  if (std::optional<long> emulation = Number(lines, 10)) {
    info.AnsiCaller = *emulation >= 1;
    info.IbmGraphics = *emulation >= 1;
    info.NoGraphics = *emulation == 0;
  }
  if (std::optional<long> node = Number(lines, 11)) info.NodeNumber = static_cast<int16_t>(*node);
}

}  // namespace vorlan::doorkit
