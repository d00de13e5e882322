#include <gtest/gtest.h>

#include "doorkit/output.h"
#include "support/fakes.h"

namespace vorlan {
namespace {

using testing::TestDoor;

TEST(OutputTest, UpperStringChangesOnlyAsciiLetters) {
  std::string s = "abc{xyz@\x82Z";
  UpperString(s);
  EXPECT_EQ(s, "ABC{XYZ@\x82Z");
}

}  // namespace
}  // namespace vorlan
