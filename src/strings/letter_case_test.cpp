// Letter case: only a to z change.
#include "strings/letter_case.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlan::strings {
namespace {

TEST(LetterCaseTest, UpperStringChangesOnlyAsciiLetters) {
  std::string s = "abc{xyz@\x82Z";
  UpperString(s);
  EXPECT_EQ(s, "ABC{XYZ@\x82Z");
}

}  // namespace
}  // namespace vorlan::strings
