// The sysop's cursor keys at his own keyboard: at the menu, in the guessing turn and in the line
// editor they press no letter (a PC keyboard reports Up as scan code 72, the letter H) and change
// nothing on the screen.
#include <gtest/gtest.h>

#include <string>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

class SysopArrows : public DoorTest {
 protected:
  SysopArrows() { InstallGallows(inst); }

  // Types Up, Down, Left and Right as xterm sends them (as scan codes: H, P, K and M) and checks
  // that the screen stays as it was.
  void TypeArrowsAndSeeNothingChange(DoorProcess& d) {
    d.Settle(200ms);
    const std::string before = d.Screen();
    for (const char* arrow : {"\x1b[A", "\x1b[B", "\x1b[D", "\x1b[C"}) {
      d.Type(arrow);
      d.Settle(100ms);
    }
    d.Settle(300ms);
    EXPECT_EQ(d.Screen(), before);
  }
};

TEST_F(SysopArrows, AtTheMenuChooseNothing) {
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  TypeArrowsAndSeeNothingChange(d);  // Up was the help, Down a game against the computer
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

TEST_F(SysopArrows, InTheGuessingTurnGuessNoLetter) {
  DoorProcess& d = Start(StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  d.Type("P");
  ASSERT_TRUE(d.WaitForText("Available letters are - ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  TypeArrowsAndSeeNothingChange(d);
  d.Type("Z");
  ASSERT_TRUE(d.WaitForText("Available letters are - ABCDEFGHIJKLMNOPQRSTUVWXY "));
  // The word is drawn after the letters: wait for the next question before reading it.
  ASSERT_TRUE(d.WaitForText("#2 guess"));
  EXPECT_EQ(d.Text(10, 40, 5), "Z____");
}

TEST_F(SysopArrows, InTheLineEditorTypeNothing) {
  DoorProcess& d = Start(StillClock());
  OpenTheWordEditor(d);
  if (HasFatalFailure()) return;
  d.Type("ZE");
  ASSERT_TRUE(d.WaitForText("ZE"));
  TypeArrowsAndSeeNothingChange(d);
  d.Type("BRA\r");
  EXPECT_TRUE(d.WaitForText("You entered \"ZEBRA\", is this correct(Y/N)?"));
}

}  // namespace
}  // namespace vorlan::e2e
