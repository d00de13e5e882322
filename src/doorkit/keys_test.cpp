#include "doorkit/keys.h"

#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "support/fakes.h"

namespace vorlan::doorkit {
namespace {

using testing::TestDoor;

TEST(KeysTest, SysopKeysAtTheLocalKeyboard) {
  TestDoor t;
  t.door.Info.LocalMode = false;  // a caller through the FOSSIL driver
  t.door.Line.UseFossil(true);
  bool local = false;
  t.console.TypeExtended(kKeyF2);
  ASSERT_TRUE(KeyReady(t.door, local));
  EXPECT_TRUE(local);
  EXPECT_EQ(ReadKeyFrom(t.door, local), '<');
  EXPECT_EQ(t.port.drops, std::vector<bool>{true});

  t.door.Info.LocalMode = true;  // a local call from here on
  t.door.Line.UseFossil(false);
  t.console.TypeExtended(kKeyF3);  // concedes a guessing turn, as "="
  EXPECT_EQ(WaitKey(t.door, local), '=');

  t.console.TypeExtended(kKeyF1);
  EXPECT_THROW(WaitKey(t.door, local), platform::ProgramEnd);
}

TEST(KeysTest, SysopsOtherExtendedKeysAreNoKeyAtAll) {
  // Cursor keys, Home, PgUp, End, PgDn, Ins, Del, F4-F10, F11, F12: none
  // may arrive as the letter of its scan code (Up as H, Down as P).
  for (int scan : {72, 80, 75, 77, 71, 73, 79, 81, 82, 83, 62, 68, 133, 134, 3}) {
    TestDoor t;
    bool local = false;
    t.console.TypeExtended(static_cast<uint8_t>(scan));
    EXPECT_FALSE(KeyReady(t.door, local)) << scan;
    t.console.TypeExtended(static_cast<uint8_t>(scan));
    t.console.Type("x");
    EXPECT_EQ(WaitKey(t.door, local), 'x') << scan;
  }
}

TEST(KeysTest, WaitKeySkipsZeroBytesFromTheCaller) {
  TestDoor t;
  t.door.Info.LocalMode = false;
  t.port.incoming = {0, 'x'};
  bool local = true;
  EXPECT_EQ(WaitKey(t.door, local), 'x');
  EXPECT_FALSE(local);
}

TEST(KeysTest, LocalModeNeverAsksTheLine) {
  TestDoor t;
  t.port.incoming = {'x'};
  bool local = true;
  EXPECT_FALSE(KeyReady(t.door, local));
}

// The keys a remote caller's bytes deliver, as WaitKey's callers read them:
// plain keys as themselves, extended ones as "^" and the scan code.
std::vector<std::string> CallerKeys(const std::string& bytes) {
  TestDoor t;
  t.door.Info.LocalMode = false;
  for (char c : bytes) t.port.incoming.push_back(static_cast<uint8_t>(c));
  std::vector<std::string> keys;
  bool local = true;
  while (KeyReady(t.door, local)) {
    EXPECT_FALSE(local);
    bool extended = false;
    uint8_t key = ReadKeyFrom(t.door, false, &extended);
    keys.push_back(extended ? "^" + std::to_string(key) : std::string(1, static_cast<char>(key)));
  }
  EXPECT_TRUE(t.port.drops.empty());
  return keys;
}

TEST(KeysTest, CallerKeySequencesAreOneKey) {
  using Keys = std::vector<std::string>;
  const std::string esc = "\x1b";
  struct Case {
    std::string bytes;
    Keys keys;
  } cases[] = {
      {esc + "[Ax", {"x"}},                         // Up: no letter
      {esc + "OBy" + esc + "[D", {"y"}},            // Down, Left
      {esc + "[1;5C" + esc + "[5~", {}},            // Ctrl-Right, Page Up
      {esc + "OP" + esc + "[12~", {}},              // F1 and F2 are the sysop's only
      {esc + "OR" + esc + "[13~", {"^61", "^61"}},  // F3 concedes a turn
      {esc, {esc}},                                 // a lone ESC is ESC
      {esc + "x", {esc, "x"}},
      {esc + esc + "[Bz", {esc, "z"}},
      {esc + "[", {esc, "["}},  // never finished: as typed
  };
  for (const Case& c : cases) {
    std::string shown = c.bytes;
    for (std::size_t at = shown.find('\x1b'); at != std::string::npos; at = shown.find('\x1b'))
      shown.replace(at, 1, "ESC ");
    EXPECT_EQ(CallerKeys(c.bytes), c.keys) << shown;
  }
}

// The keys a UTF-8 caller's bytes deliver: each character as its CP437
// byte, or no key when CP437 lacks it or the sequence is broken.
std::vector<uint8_t> Utf8CallerKeys(const std::string& bytes) {
  TestDoor t;
  t.door.Info.LocalMode = false;
  t.door.CallerCharset = Charset::Utf8;
  for (char c : bytes) t.port.incoming.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> keys;
  bool local = true;
  while (KeyReady(t.door, local)) {
    keys.push_back(ReadKeyFrom(t.door, false));
  }
  return keys;
}

TEST(KeysTest, Utf8CallerTypesOneKeyPerCharacter) {
  using Keys = std::vector<uint8_t>;
  struct Case {
    std::string bytes;
    Keys keys;
  } cases[] = {
      {"a\xc3\xa9z", {'a', 0x82, 'z'}},        // e acute
      {"\xe2\x94\x80\xc2\xa0", {0xC4, 0xFF}},  // a box bar, a no-break space
      {"\xe2\x82\xacx", {'x'}},                // the euro sign: not in CP437
      {"\xf0\x9f\x98\x80y", {'y'}},            // an emoji
      {"\xc3x", {'x'}},                        // broken off: the byte starts afresh
      {"\xa9\xc0\x80\xe0\x82\x82q", {'q'}},    // stray and overlong bytes
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8CallerKeys(c.bytes), c.keys) << c.bytes;
  // A CP437 caller's byte is his key, as it always was.
  TestDoor t;
  t.door.Info.LocalMode = false;
  t.port.incoming = {0x82};
  bool local = true;
  EXPECT_EQ(WaitKey(t.door, local), 0x82);
}

TEST(KeysTest, CallerArrowTakesNoPlaceInATypedLine) {
  TestDoor t;
  t.door.Info.LocalMode = false;
  for (char c : std::string("a\x1b[Db\x1bOR\r")) t.port.incoming.push_back(static_cast<uint8_t>(c));
  std::string s;
  InputLine(t.door, 1, 0, s);
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(t.port.sent, std::string("ab\r\0\r\n", 6));
}

std::string Input(TestDoor& t, const std::string& keys, uint8_t start = 1, uint8_t row = 0) {
  t.console.Type(keys);
  std::string s;
  InputLine(t.door, start, row, s);
  return s;
}

TEST(InputLineTest, EchoesEditsAndStoresTheLine) {
  TestDoor t;
  EXPECT_EQ(Input(t,
                  "ab\x01"
                  "c\b\x7f"
                  "d\r"),
            "ad");
  // Control characters are neither stored nor echoed; a backspace (DEL too)
  // erases the character it takes back.
  EXPECT_EQ(t.console.output, "abc\b \b\b \bd\r\r\n");
}

TEST(InputLineTest, BackspaceAtAnEmptyLineSendsNothing) {
  // Nothing to take back: the prompt in front of the line stays whole.
  TestDoor t;
  EXPECT_EQ(Input(t, "\b\x7fx\r"), "x");
  EXPECT_EQ(t.console.output, "x\r\r\n");
}

TEST(InputLineTest, CallersBackspaceAndControlKeys) {
  // DEL is the backspace of today's terminals; the erased letter goes from
  // both screens; ^N, a lone ESC and NUL are neither stored nor echoed.
  TestDoor t;
  t.door.Info.LocalMode = false;
  t.port.incoming = {'a', 127, 'b', 14, 27, 0, 'c', 8, 'd', 13};
  std::string s;
  InputLine(t.door, 1, 0, s);
  EXPECT_EQ(s, "bd");
  EXPECT_EQ(t.console.output, "a\b \bbc\b \bd\r\r\n");
  EXPECT_EQ(t.port.sent, std::string("a\b \bbc\b \bd\r\0\r\n", 14));
}

TEST(InputLineTest, BackspaceKeepsTheWrapWhereTheScreenIs) {
  // Erased letters give their columns back: 30 x, erased, and the line
  // typed after them wraps where it would have without them.
  TestDoor t;
  std::string first(34, 'x');
  EXPECT_EQ(Input(t, std::string(30, 'y') + std::string(30, '\b') + first + " def\r", 40),
            first + " def");
  EXPECT_NE(
      t.console.output.find(first + " de\x1b[3D       " + "   " + "\x1b[80D\x1b[40C" + "def\r\r\n"),
      std::string::npos);
}

TEST(InputLineTest, ExtendedKeysOtherThanF2AreIgnored) {
  TestDoor t;
  t.console.Type("a");
  t.console.TypeExtended(72);
  t.console.TypeExtended(kKeyF2);
  t.console.Type("\r");
  std::string s;
  InputLine(t.door, 1, 0, s);
  EXPECT_EQ(s, "a<");
}

TEST(InputLineTest, WordReachingTheMarginMovesToTheNextLine) {
  TestDoor t;
  // StartCol 40: 34 characters bring Column to 74; then " def" ends on 78.
  std::string first(34, 'x');
  EXPECT_EQ(Input(t, first + " def\r", 40), first + " def");
  std::string out = t.console.output;
  EXPECT_EQ(out, first + " de\x1b[3D       " + "   " + "\x1b[80D\x1b[40C" + "def\r\r\n");
}

TEST(InputLineTest, BlankAtTheMarginStartsTheNextLine) {
  TestDoor t;
  std::string first(37, 'x');
  EXPECT_EQ(Input(t, first + " y\r", 40), first + " y");
  EXPECT_EQ(t.console.output, first + " \r\n\x1b[40C" + "y\r\r\n");
}

TEST(InputLineTest, SurplusBeyond255IsEchoedButNotStored) {
  TestDoor t;
  std::string keys(300, 'a');
  EXPECT_EQ(Input(t, keys + "\r", 1, 11).size(), 255u);
}

TEST(InputLineTest, WrappingNeverReachesTheStatusLineRow) {
  // Typing on past the last row of the input area (surplus characters are
  // still echoed) redraws the line higher up instead of moving to row 24.
  struct Case {
    uint8_t start, row;
    std::string keys;
  };
  const Case cases[] = {
      {1, 11, std::string(1000, 'a')},
      {1, 11, "word " + std::string(600, 'b')},
      {77, 19, "WS\bS" + std::string(10, '\xff')},  // a start column at the margin
  };
  for (const Case& c : cases) {
    TestDoor t;
    Input(t, c.keys + "\r", c.start, c.row);
    EXPECT_EQ(t.console.output.find("\x1b[24;"), std::string::npos) << c.keys.substr(0, 8);
  }
}

TEST(InputLineTest, IdleLimitEndsTheCall) {
  TestDoor t;
  t.door.IdleMinutes = 3;
  t.console.Type("ab");
  std::string s;
  EXPECT_THROW(InputLine(t.door, 1, 0, s), platform::ProgramEnd);
  EXPECT_EQ(t.door.IdleCount, 3);
}

}  // namespace
}  // namespace vorlan::doorkit
