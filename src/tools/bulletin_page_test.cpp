// The page around the bulletins: self-contained, sections in order, absent
// bulletins named.
#include "tools/bulletin_page.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlan::tools {
namespace {

// Renders one page from three sections and searches it for exact pieces of HTML. The sections
// cover a bulletin with content, an absent one and an empty one, and the last two must both fall
// back to their Missing line. Their places in the page are then compared to prove the order.
TEST(BulletinPageTest, SectionsInOrderWithNothingFromElsewhere) {
  const std::string page = RenderBulletinPage(
      {{"topten", "Top ten players", std::string("\r\n\x1b[36m\xB3"), "none"},
       {"league", "League <top> ten", std::nullopt, "No league & no <games> yet."},
       {"winners", "Winners' circle", std::string(), "No winners yet."}},
      "2026-12-25 09:00");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""),
            std::string::npos);
  // Looks for the usual ways a page pulls in something else; the sections' own texts must
  // therefore hold none of these words.
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  // The first line end after <pre> is the one an HTML parser drops; the second is the bulletin's
  // own blank line.
  const std::size_t topten = page.find(
      "<section id=\"topten\">\n<h2>Top ten players</h2>\n"
      "<pre>\n\n<span class=\"f6\">\u2502</span></pre>\n</section>\n");
  const std::size_t league = page.find(
      "<section id=\"league\">\n<h2>League &lt;top&gt; ten</h2>\n"
      "<p class=\"missing\">No league &amp; no &lt;games&gt; yet.</p>\n</section>\n");
  const std::size_t winners = page.find("<p class=\"missing\">No winners yet.</p>");
  // These stop the test before the order is compared: npos is the largest size_t, so a missing
  // last section would pass as coming after the others.
  ASSERT_NE(topten, std::string::npos) << page;
  ASSERT_NE(league, std::string::npos) << page;
  ASSERT_NE(winners, std::string::npos) << page;
  EXPECT_LT(topten, league);
  EXPECT_LT(league, winners);
  EXPECT_NE(page.find("<footer>Updated 2026-12-25 09:00</footer>\n</body>\n</html>\n"),
            std::string::npos);
}

}  // namespace
}  // namespace vorlan::tools
