// The bytes a caller's terminal is sent, and the letter-case helpers.
#include "doorkit/output.h"

#include <cstring>

#include "platform/console.h"
#include "strings/letter_case.h"

namespace vorlan::doorkit {

namespace {

constexpr char kClearScreen[] = "\x1b[2J";
constexpr char kHome[] = "\x1b[H";

}  // namespace

std::string ForCallerTerminal(std::string_view s, Charset charset) {
  std::string text(s);
  for (std::size_t at = text.find(kClearScreen); at != std::string::npos;
       at = text.find(kClearScreen, at + 1)) {
    text.insert(at + std::strlen(kClearScreen), kHome);
  }
  if (charset != Charset::Utf8) return text;
  std::string out;
  out.reserve(text.size() + 8);
  platform::AppendCp437AsUtf8(text, out);
  return out;
}

}  // namespace vorlan::doorkit
