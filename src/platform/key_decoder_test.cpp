/*
 * Feeds byte strings through a KeyDecoder and compares the PC key codes that come out, where an
 * extended key is a 0 followed by its scan code. Decode gives each table row a fresh decoder,
 * while the split-sequence test keeps one decoder by hand to look at its state between bytes. The
 * last test covers a separate function, the CP437 to UTF-8 translation of screen output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace vorlan::platform {
namespace {

std::vector<uint8_t> Decode(const std::string& bytes, bool flush = true) {
  KeyDecoder d;
  std::vector<uint8_t> out;
  // A lone ESC stays pending in Feed, as it may begin a sequence; only the Flush below turns it
  // into key 27.
  for (char c : bytes) d.Feed(static_cast<uint8_t>(c), out);
  if (flush) d.Flush(out);
  return out;
}

TEST(KeyDecoderTest, TerminalSequencesBecomePcKeyCodes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<uint8_t> keys;
  } cases[] = {
      {"xterm F1", "\x1bOP", {0, 59}},
      {"xterm F2", "\x1bOQ", {0, 60}},
      {"xterm F3", "\x1bOR", {0, 61}},
      {"vt220 F1", "\x1b[11~", {0, 59}},
      {"vt220 F3", "\x1b[13~", {0, 61}},
      {"linux console F1", "\x1b[[A", {0, 59}},
      {"linux console F2", "\x1b[[B", {0, 60}},
      {"up", "\x1b[A", {0, 72}},
      {"down", "\x1b[B", {0, 80}},
      {"right", "\x1b[C", {0, 77}},
      {"left", "\x1b[D", {0, 75}},
      {"application-mode left", "\x1bOD", {0, 75}},
      {"DEL is backspace", "\x7f", {8}},
      {"plain letters", "ab", {'a', 'b'}},
      {"enter", "\r", {13}},
      {"ctrl-@", std::string(1, '\0'), {0, 3}},
      {"unknown sequence dropped", "\x1b[5~x", {'x'}},
      {"over-long number dropped", "\x1b[66666666624~x", {'x'}},
      {"leading zeros", "\x1b[00000000000012~", {0, 60}},
      {"modified arrow", "\x1b[1;5A", {0, 72}},
      {"lone ESC", "\x1b", {27}},
      {"ESC then a letter", "\x1bq", {27, 'q'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsIsStillOneKey) {
  KeyDecoder d;
  std::vector<uint8_t> out;
  d.Feed(27, out);
  EXPECT_TRUE(d.Pending());
  EXPECT_TRUE(out.empty());
  d.Feed('O', out);
  d.Feed('P', out);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 59}));
  EXPECT_FALSE(d.Pending());
}

TEST(Cp437Test, HighBytesAndFacesBecomeUtf8ControlsStay) {
  std::string out;
  // The length 10 counts the bytes, with \x1b as one. The two line-drawing bytes and the face at
  // \x01 become three UTF-8 bytes each; ESC, CR and LF pass through, so colour sequences still
  // work.
  AppendCp437AsUtf8(std::string("\xb3\xcd\x01\x1b[1mA\r\n", 10), out);
  EXPECT_EQ(out, "\xe2\x94\x82\xe2\x95\x90\xe2\x98\xba\x1b[1mA\r\n");
}

}  // namespace
}  // namespace vorlan::platform
