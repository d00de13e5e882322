// Drop-file readers.
//
// Values are read the way the board's own programs read them: a text takes
// the rest of its line; a number skips blanks, tabs and line ends ahead of it
// (so an empty line pushes every later number one line down) and runs to the
// next blank, tab or line end; a run that is not an integer is a run-time
// error. Files written by today's boards (LF line ends, no line end after
// the last line, extra lines) read the same way.
#include "doorkit/drop_files.h"

#include <cstdint>
#include <string>

#include "doorkit/door_context.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"
#include "strings/numbers.h"

namespace vorlan::doorkit {

namespace {

std::string ReadText(platform::TextReader& f, std::size_t cap) {
  if (f.Eof()) return {};
  std::string line = f.ReadLine();
  if (line.size() > cap) line.resize(cap);
  return line;
}

long ReadNumber(platform::TextReader& f) {
  for (;;) {
    int c = f.Peek();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      f.Get();
      continue;
    }
    break;
  }
  if (f.Eof()) return 0;
  std::string run;
  for (int c = f.Peek(); c >= 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n'; c = f.Peek()) {
    run += static_cast<char>(f.Get());
  }
  const std::optional<long> value = strings::ParseInteger(run);
  if (!value) platform::RunTimeError(platform::kInvalidNumericFormat, "drop file");
  f.SkipLine();
  return *value;
}

// The decimal value of a text with optional leading blanks; 0 when it is not a number.
long DecimalOrZero(const std::string& s) {
  std::size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? 0 : strings::ParseInteger(s.substr(i)).value_or(0);
}

}  // namespace

std::string WithoutControlCodes(std::string text) {
  std::erase_if(text, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 32 || b == 127;
  });
  return text;
}

std::string CallerNameFrom(const std::string& name) {
  std::string upper = WithoutControlCodes(name).substr(0, kDoorTextCapacity);
  strings::UpperString(upper);
  return upper;
}

void SetSpeed(DoorInfo& info, long speed) {
  info.PortSpeed = static_cast<uint16_t>(speed);
  info.BoardSpeed = speed > 0 ? static_cast<uint32_t>(speed) : 0;
}

void NoRecordTexts(DoorInfo& info) {
  info.PhoneNumber = "No Phone record";
  info.MenuName = "No Menu record";
  info.CurrUserLine3 = 0;
}

void ReadCurrUser(DoorInfo& info, platform::TextReader& f) {
  info.CallerName = CallerNameFrom(ReadText(f, 255));
  info.SecurityLevel = static_cast<int16_t>(ReadNumber(f));
  info.CurrUserLine3 = static_cast<int16_t>(ReadNumber(f));
  info.PhoneNumber = ReadText(f, kDoorTextCapacity);
  info.City = ReadText(f, kDoorTextCapacity);
  info.ComPort = static_cast<uint8_t>(ReadNumber(f));
  long speed = ReadNumber(f);
  SetSpeed(info, speed);
  const std::string rate = std::to_string(static_cast<uint16_t>(speed));
  std::string parity = ReadText(f, 255);
  info.Parity = parity.empty() ? ' ' : parity[0];
  info.DataBits = static_cast<uint8_t>(ReadNumber(f));
  info.StopBits = static_cast<uint8_t>(ReadNumber(f));

  std::string connect = ReadText(f, 255);
  strings::UpperString(connect);
  if (std::size_t slash = connect.find('/'); slash != std::string::npos) connect.resize(slash);
  if (connect.find("CONNECT") != std::string::npos)
    connect = connect.size() > 8 ? connect.substr(8) : "";
  if (connect.empty() && rate != "300") {
    info.LocalMode = true;
  } else {
    info.LocalMode = false;
    info.ConnectSpeed = static_cast<int16_t>(DecimalOrZero(connect));
    if (rate == "300") info.ConnectSpeed = 300;
  }

  info.MenuName = ReadText(f, kDoorTextCapacity);
  info.TimeAllowed = static_cast<int16_t>(ReadNumber(f));
  std::string graphics = ReadText(f, 255);
  info.AnsiCaller = graphics == "ANSI";
  info.IbmGraphics = graphics == "IBM";
  info.NoGraphics = graphics == "NONE";
}

void ReadDorInfo(DoorInfo& info, platform::TextReader& f) {
  info.AnsiCaller = false;
  info.IbmGraphics = false;
  info.NoGraphics = false;
  std::string first_name;
  for (int line = 1; !f.Eof(); ++line) {
    switch (line) {
      case 4: {
        std::string port = f.ReadLine();
        info.ComPort = port.size() >= 4 && port[3] >= '0' && port[3] <= '9'
                           ? static_cast<uint8_t>(port[3] - '0')
                           : 0;
        strings::UpperString(port);
        info.LocalMode = port == "COM0";
        break;
      }
      case 5: {
        std::string speed = f.ReadLine();
        std::size_t digits = speed.find_first_not_of(' ');
        std::size_t end = digits == std::string::npos
                              ? speed.size()
                              : speed.find_first_not_of("0123456789", digits);
        if (end == std::string::npos) end = speed.size();
        long value = 0;
        if (digits != std::string::npos && end > digits)
          value = strings::ParseInteger(speed.substr(digits, end - digits)).value_or(0);
        info.ConnectSpeed = static_cast<int16_t>(value);
        info.BoardSpeed = value > 0 ? static_cast<uint32_t>(value) : 0;
        std::size_t comma = speed.find(',');
        // A speed line without a comma names no parity, data or stop bits:
        // no parity, and the bits stay as they were.
        if (comma == std::string::npos) {
          info.Parity = 'N';
          break;
        }
        auto at = [&](std::size_t i) { return i < speed.size() ? speed[i] : '\0'; };
        info.Parity = at(comma + 1);
        char data = at(comma + 3);
        char stop = at(comma + 5);
        if (data >= '0' && data <= '9') info.DataBits = static_cast<uint8_t>(data - '0');
        if (stop >= '0' && stop <= '9') info.StopBits = static_cast<uint8_t>(stop - '0');
        break;
      }
      case 7:
        first_name = f.ReadLine();
        break;
      case 8: {
        std::string last = WithoutControlCodes(f.ReadLine()).substr(0, kDoorTextCapacity);
        std::string name = WithoutControlCodes(first_name) + " " + last;
        strings::UpperString(name);
        info.CallerName = name.substr(0, kDoorTextCapacity);
        break;
      }
      case 9:
        info.City = ReadText(f, kDoorTextCapacity);
        break;
      case 10: {
        // 1 is ANSI, and so is 2: ANSI colour in RBBS's numbering, which
        // some of today's boards write for every ANSI caller. Read as
        // anything else, each of those callers would get the ANSI question.
        std::string mode = f.ReadLine();
        if (mode == "1" || mode == "2") {
          info.AnsiCaller = true;
        } else {
          info.IbmGraphics = true;
        }
        break;
      }
      case 11:
        info.SecurityLevel = static_cast<int16_t>(ReadNumber(f));
        break;
      case 12:
        info.TimeAllowed = static_cast<int16_t>(ReadNumber(f));
        break;
      default:
        f.SkipLine();
        break;
    }
  }
  NoRecordTexts(info);
  info.PortSpeed = static_cast<uint16_t>(info.ConnectSpeed);
}

}  // namespace vorlan::doorkit
