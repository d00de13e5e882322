// The page around the bulletins.
#include "tools/bulletin_page.h"

#include "tools/ansi_html.h"

namespace vorlan::tools {

namespace {

constexpr char kTitle[] = "VORLAN scores";

// Fonts that hold the PC's box-drawing and block characters at the width of
// a letter, so the bulletins' frames close: Linux, macOS, Windows, then
// whatever monospace font the reader's browser has.
constexpr char kFonts[] =
    "\"DejaVu Sans Mono\",Menlo,Consolas,\"Lucida Console\",\"Courier New\",monospace";

// Nothing but the page's own style may load or run, whatever a bulletin
// holds.
constexpr char kPolicy[] = "default-src 'none'; style-src 'unsafe-inline'";

}  // namespace

std::string RenderBulletinPage(const std::vector<PageSection>& sections,
                               const std::string& updated) {
  std::string page =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  page += kPolicy;
  page +=
      "\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>";
  page += kTitle;
  page += "</title>\n<style>\nbody{background:#000;color:#aaa;margin:1em;font-family:";
  page += kFonts;
  page +=
      "}\n"
      "h1,h2{font-weight:normal;color:#5ff}\n"
      "h1{font-size:1.4em}h2{font-size:1.1em;margin:1.5em 0 .5em}\n"
      "pre{font-family:inherit;line-height:normal;white-space:pre;overflow-x:auto;margin:0}\n"
      "p.missing{color:#ff5}footer{margin-top:2em;color:#555}\n";
  page += kAnsiHtmlStyle;
  page += "\n</style>\n</head>\n<body>\n<h1>";
  page += kTitle;
  page += "</h1>\n";
  for (const PageSection& s : sections) {
    page += "<section id=\"" + EscapeHtml(s.Id) + "\">\n<h2>" + EscapeHtml(s.Heading) + "</h2>\n";
    if (s.Bulletin && !s.Bulletin->empty()) {
      // The parser drops a line end right after <pre>; this one, so the
      // bulletin keeps a blank first line.
      page += "<pre>\n" + AnsiToHtml(*s.Bulletin) + "</pre>\n";
    } else {
      page += "<p class=\"missing\">" + EscapeHtml(s.Missing) + "</p>\n";
    }
    page += "</section>\n";
  }
  page += "<footer>Updated " + EscapeHtml(updated) + "</footer>\n</body>\n</html>\n";
  return page;
}

}  // namespace vorlan::tools
