// vorlan-web: the door's bulletins as a web page for the board's site.
//
//   vorlan-web DIR OUT.html
//
// Reads the bulletins the door keeps in its directory DIR (TOPTEN.BUL,
// vorlan.sco and winners.bul, names matched in any letter case as the door
// matches them) and writes one static HTML page showing them as a caller
// sees them. The page is written beside OUT.html and renamed over it, so a
// web server never sends half a page. Nothing is written when a bulletin
// cannot be read whole; an absent bulletin gets a line saying so.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/directories.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "tools/bulletin_page.h"
#include "tools/text_file.h"

namespace {

constexpr int kUsageError = 2;
// The door's bulletins stay far below this even on a board that has run for
// decades (a finished game adds about 130 bytes to winners.bul); a file above
// it is not a bulletin, and would make a page no browser shows.
constexpr std::size_t kMaxBulletinBytes = 16u << 20;

const char kUsage[] =
    "usage: vorlan-web DIR OUT.html\n"
    "       vorlan-web --help | --version\n"
    "\n"
    "Writes the bulletins of the door directory DIR (TOPTEN.BUL, vorlan.sco,\n"
    "winners.bul) as one static HTML page OUT.html, in the colours and box\n"
    "drawing a caller sees, for the board's web site.\n";

struct Bulletin {
  const char* Name;     // as the door names the file
  const char* Id;       // the section's anchor
  const char* Heading;  // the section's heading
  const char* Subject;  // what the page lacks while the file is absent
};

constexpr Bulletin kBulletins[] = {
    {"TOPTEN.BUL", "topten", "Top ten players", "top ten"},
    {"vorlan.sco", "scoreboard", "Scoreboard", "scoreboard"},
    {"winners.bul", "winners", "Winners' circle", "winners"},
};

int Usage(const std::string& why) {
  std::cerr << "vorlan-web: " << why << "\n\n" << kUsage;
  return kUsageError;
}

std::string Now() {
  const vorlan::platform::DateTime t = vorlan::platform::SystemClock().Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute);
  return text;
}

int Render(const std::string& dir, const std::string& output) {
  if (!vorlan::platform::IsEnterableDirectory(dir)) {
    std::cerr << "vorlan-web: " << dir << " is not a directory; " << output << " not written\n";
    return 1;
  }
  const std::string door = vorlan::platform::ResolvePath(dir);
  std::vector<vorlan::PageSection> sections;
  for (const Bulletin& b : kBulletins) {
    const std::string path = vorlan::platform::ResolvePath(door + "/" + b.Name);
    if (vorlan::SameFile(path, output)) {
      std::cerr << "vorlan-web: " << output << " is the door's " << b.Name
                << "; give the page another name\n";
      return 1;
    }
    vorlan::PageSection s{b.Id, b.Heading, std::nullopt, {}};
    std::string bytes;
    std::string why;
    switch (vorlan::platform::ReadRegularFile(path, kMaxBulletinBytes, bytes, why)) {
      case vorlan::platform::RegularFileRead::Read:
        s.Bulletin = std::move(bytes);
        s.Missing = std::string("No ") + b.Subject + " yet (" + b.Name + " is empty).";
        break;
      case vorlan::platform::RegularFileRead::Missing:
        s.Missing =
            std::string("No ") + b.Subject + " yet (" + b.Name + " is not in the door directory).";
        break;
      case vorlan::platform::RegularFileRead::NotRegular:
        std::cerr << "vorlan-web: " << path << " is not a regular file; " << output
                  << " not written\n";
        return 1;
      case vorlan::platform::RegularFileRead::TooLarge:
        std::cerr << "vorlan-web: " << path << " is larger than " << (kMaxBulletinBytes >> 20)
                  << " MiB, too large for a bulletin; " << output << " not written\n";
        return 1;
      case vorlan::platform::RegularFileRead::Failed:
        std::cerr << "vorlan-web: cannot read " << path << ": " << why << "; " << output
                  << " not written\n";
        return 1;
    }
    sections.push_back(std::move(s));
  }
  std::string why;
  if (!vorlan::ReplaceWholeFile(output, vorlan::RenderBulletinPage(sections, Now()), why)) {
    std::cerr << "vorlan-web: cannot write " << output << ": " << why << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "vorlan-web " << VORLAN_VERSION << "\n";
    return 0;
  }
  for (const std::string& a : args) {
    if (a.rfind("--", 0) == 0) return Usage("unknown option " + a);
  }
  if (args.size() != 2) return Usage("give the door directory DIR and the page OUT.html");
  if (args[0].empty() || args[1].empty()) return Usage("DIR and OUT.html may not be empty");
  return Render(args[0], args[1]);
}
