/*
 * Checks the rule of ShowsUtf8 on facts built by hand, so the outcome does not depend on the
 * environment or on the locales installed where the tests run. Each row fills LocaleFacts in field
 * order: override, locale name, installed, codeset.
 */
#include "platform/local_charset.h"

#include <gtest/gtest.h>

namespace vorlan::platform {
namespace {

TEST(LocalCharsetTest, UnlessSomethingSaysOtherwiseTheScreenIsUtf8) {
  // The de_DE@euro rows show one name with different answers: raw bytes when installed, UTF-8 when
  // not.
  struct Case {
    LocaleFacts facts;
    bool utf8;
  } cases[] = {
      {{"", "", true, "ANSI_X3.4-1968"}, true},  // LANG unset
      {{"", "C", true, "ANSI_X3.4-1968"}, true},
      {{"", "en_GB.UTF-8", false, ""}, true},  // named but not installed
      {{"", "de_DE.utf8", true, "UTF-8"}, true},
      {{"", "de_DE@euro", true, "ISO-8859-15"}, false},  // an installed legacy locale
      {{"", "de_DE@euro", false, ""}, true},
      {{"cp437", "en_US.UTF-8", true, "UTF-8"}, false},  // a real CP437 console
      {{"CP437", "", true, "ANSI_X3.4-1968"}, false},
      {{"utf-8", "de_DE@euro", true, "ISO-8859-15"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowsUtf8(c.facts), c.utf8)
        << "'" << c.facts.Override << "' '" << c.facts.LocaleName << "' " << c.facts.Codeset;
  }
}

}  // namespace
}  // namespace vorlan::platform
