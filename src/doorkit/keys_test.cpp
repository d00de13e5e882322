#include <gtest/gtest.h>

#include "doorkit/keys.h"
#include "platform/program_end.h"
#include "support/fakes.h"

namespace vorlan {
namespace {

using testing::TestDoor;

TEST(KeysTest, SysopKeysAtTheLocalKeyboard) {
  TestDoor t;
  bool local = false;
  t.console.TypeExtended(kKeyF2);
  ASSERT_TRUE(KeyReady(t.door, 1, true, false, true, local));
  EXPECT_TRUE(local);
  EXPECT_EQ(ReadKeyFrom(t.door, 1, true, local), '<');
  EXPECT_EQ(t.port.drops, std::vector<bool>{true});

  t.console.TypeExtended(72);  // Up arrives as its scan code, the letter H
  EXPECT_EQ(WaitKey(t.door, 1, false, true, true, local), 'H');

  t.console.TypeExtended(kKeyF1);
  EXPECT_THROW(WaitKey(t.door, 1, false, true, true, local), platform::ProgramEnd);
}

TEST(KeysTest, WaitKeySkipsZeroBytesFromTheCaller) {
  TestDoor t;
  t.port.incoming = {0, 'x'};
  bool local = true;
  EXPECT_EQ(WaitKey(t.door, 1, false, false, true, local), 'x');
  EXPECT_FALSE(local);
}

TEST(KeysTest, LocalModeNeverAsksTheLine) {
  TestDoor t;
  t.port.incoming = {'x'};
  bool local = true;
  EXPECT_FALSE(KeyReady(t.door, 0, false, true, true, local));
}

// The keys a remote caller's bytes deliver, as WaitKey's callers read them:
// plain keys as themselves, extended ones as "^" and the scan code.
std::vector<std::string> CallerKeys(const std::string& bytes) {
  TestDoor t;
  t.door.Info.LocalMode = false;
  for (char c : bytes) t.port.incoming.push_back(static_cast<uint8_t>(c));
  std::vector<std::string> keys;
  bool local = true;
  while (KeyReady(t.door, 1, false, false, true, local)) {
    EXPECT_FALSE(local);
    bool extended = false;
    uint8_t key = ReadKeyFrom(t.door, 1, false, false, &extended);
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
      {esc + "[Ax", {"x"}},                 // Up: no letter
      {esc + "OBy" + esc + "[D", {"y"}},    // Down, Left
      {esc + "[1;5C" + esc + "[5~", {}},    // Ctrl-Right, Page Up
      {esc + "OP" + esc + "[12~", {}},      // F1 and F2 are the sysop's only
      {esc + "OR" + esc + "[13~", {"^61", "^61"}},  // F3 concedes a turn
      {esc, {esc}},                         // a lone ESC is ESC
      {esc + "x", {esc, "x"}},
      {esc + esc + "[Bz", {esc, "z"}},
      {esc + "[", {esc, "["}},              // never finished: as typed
  };
  for (const Case& c : cases) {
    std::string shown = c.bytes;
    for (std::size_t at = shown.find('\x1b'); at != std::string::npos; at = shown.find('\x1b'))
      shown.replace(at, 1, "ESC ");
    EXPECT_EQ(CallerKeys(c.bytes), c.keys) << shown;
  }
}

TEST(KeysTest, CallerArrowTakesNoPlaceInATypedLine) {
  TestDoor t;
  t.door.Info.LocalMode = false;
  for (char c : std::string("a\x1b[Db\x1bOR\r")) t.port.incoming.push_back(static_cast<uint8_t>(c));
  std::string s;
  InputLine(t.door, 1, false, false, true, 1, 0, s);
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(t.port.sent, std::string("ab\r\0\r\n", 6));
}

std::string Input(TestDoor& t, const std::string& keys, uint8_t start = 1, uint8_t row = 0) {
  t.console.Type(keys);
  std::string s;
  InputLine(t.door, 0, false, true, true, start, row, s);
  return s;
}

TEST(InputLineTest, EchoesEditsAndStoresTheLine) {
  TestDoor t;
  EXPECT_EQ(Input(t, "ab\x01" "c\b\bd\r"), "ad");
  // Control characters are echoed but never stored; a local backspace also
  // blanks the erased character on the local screen.
  EXPECT_EQ(t.console.output,
            "ab\x01" "c\b\x1b[s \x1b[u\b\x1b[s \x1b[u" "d\r\r\n");
}

TEST(InputLineTest, BackspaceAtAnEmptyLineIsOnlyEchoed) {
  TestDoor t;
  EXPECT_EQ(Input(t, "\bx\r"), "x");
}

TEST(InputLineTest, CallerBackspaceLeavesTheLocalScreenAlone) {
  TestDoor t;
  t.door.Info.LocalMode = false;
  t.port.incoming = {'a', 8, 'b', 13};
  std::string s;
  InputLine(t.door, 1, false, false, true, 1, 0, s);
  EXPECT_EQ(s, "b");
  EXPECT_EQ(t.console.output, "a\bb\r\r\n");
  EXPECT_EQ(t.port.sent, std::string("a\bb\r\0\r\n", 7));
}

TEST(InputLineTest, ExtendedKeysOtherThanF2AreIgnored) {
  TestDoor t;
  t.console.Type("a");
  t.console.TypeExtended(72);
  t.console.TypeExtended(kKeyF2);
  t.console.Type("\r");
  std::string s;
  InputLine(t.door, 0, false, true, true, 1, 0, s);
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
  EXPECT_THROW(InputLine(t.door, 0, false, true, true, 1, 0, s), platform::ProgramEnd);
  EXPECT_EQ(t.door.IdleCount, 3);
}

}  // namespace
}  // namespace vorlan
