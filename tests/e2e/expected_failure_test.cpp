// Registered as a test that must fail: it expects a title the door never shows. Should this
// executable ever pass, the harness has stopped seeing the door's screen.
#include <gtest/gtest.h>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

using ExpectedFailure = DoorTest;

TEST_F(ExpectedFailure, TitleNamesAnotherBoard) {
  inst.KeepIfFailed(false);
  config.Line(8) = "The Gallows BBS";
  DoorProcess& d = Start();
  ASSERT_TRUE(d.WaitForText("[Q]uit"));
  EXPECT_EQ(d.Text(1, 33, 16), "Some Other Board");
  d.Type("Q");
  d.WaitForExit();
}

}  // namespace
}  // namespace vorlan::e2e
