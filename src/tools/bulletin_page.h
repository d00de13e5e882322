// The web page of a board's bulletins: one static HTML page, no script and
// nothing fetched from elsewhere, that shows each bulletin in the colours and
// box drawing a caller sees.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlan::tools {

// One part of the page. A bulletin present shows as it would on a caller's
// screen; an absent one shows the line `Missing` instead.
struct PageSection {
  std::string Id;                       // the section's anchor on the page ("topten")
  std::string Heading;                  // "Top ten players"
  std::optional<std::string> Bulletin;  // the file's bytes, CP437 with ANSI colours
  std::string Missing;                  // shown when Bulletin is empty or absent
};

// The page, UTF-8, sections in the order given; `updated` is shown at its
// foot as the time the page was made.
std::string RenderBulletinPage(const std::vector<PageSection>& sections,
                               const std::string& updated);

}  // namespace vorlan::tools
