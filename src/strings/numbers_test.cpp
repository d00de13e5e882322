// The number readers: each rule on the texts where they differ.
#include "strings/numbers.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorlan::strings {
namespace {

// Runs the three number readers over texts where their rules part: blanks before or after the
// digits, signs, a dollar prefix and values too large. The first two tests walk a table and print
// the text of a failing row; the third calls its reader directly.
TEST(NumbersTest, SettingNumbersKeepTheFieldsLowBits) {
  struct Case {
    const char* text;
    int bits;
    // 300 is 256 + 44, so eight bits keep 44; -1 gives 255 in eight bits and 65535 in sixteen.
    std::optional<uint32_t> value;
  } cases[] = {
      {"300", 8, 44},
      {" 7", 8, 7},
      {"7 ", 8, std::nullopt},
      {"$1F", 8, 31},
      {"$ff", 16, 255},
      {"-1", 8, 255},
      {"+5", 8, 5},
      {"-1", 16, 65535},
      {"", 8, std::nullopt},
      {"  ", 8, std::nullopt},
      {"12a", 8, std::nullopt},
      {"99999999999", 16, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSettingNumber(c.text, c.bits), c.value) << c.text;
}

TEST(NumbersTest, DropFileNumbersAreSignedDigitsOnly) {
  struct Case {
    const char* text;
    // Eleven nines come back as nine nines: too large a value is capped here, while the other two
    // readers refuse it.
    std::optional<long> value;
  } cases[] = {
      {"0", 0},
      {"+7", 7},
      {"-38400", -38400},
      {"99999999999", 999999999},
      {"", std::nullopt},
      {"-", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"1a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

TEST(NumbersTest, TypedNumbersAreWholeDecimalNumbers) {
  EXPECT_EQ(ReadNumber("3"), 3);
  EXPECT_EQ(ReadNumber(" 12 "), 12);
  EXPECT_EQ(ReadNumber("-1"), -1);
  for (const char* bad : {"", " ", "1a", "a", "1 2", "+", "99999999999"}) {
    EXPECT_FALSE(ReadNumber(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace vorlan::strings
