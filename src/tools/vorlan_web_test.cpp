// vorlan-web as the sysop runs it: which bulletins it finds, what it refuses,
// and that a refusal leaves the page as it was; on a board of a league, the
// league's sections, and a league.cfg refused without a word of its key.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/fakes.h"
#include "support/record_bytes.h"
#include "support/tool_run.h"

namespace vorlan::tools {
namespace {

using testing::TempDir;

using testing::ToolRun;

// Runs the vorlan-web program with a command line and checks its exit code, its printed text and
// the page it leaves behind. The tests that need files first lay out a door directory through a
// TempDir; the relative paths given to the tool and to the file calls count on it being the
// working directory, so it must be created before them. Code 2 is expected for a wrong command
// line, 1 for a run that writes no page and 0 for a page written. The league tests share one
// configuration text and vary it by case.
ToolRun VorlanWeb(const std::string& args) {
  return testing::RunTool(VORLAN_WEB, args);
}

TEST(VorlanWebTest, UsageAndVersion) {
  EXPECT_EQ(VorlanWeb("--help").code, 0);
  // rfind with position 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(VorlanWeb("--version").output.rfind("vorlan-web ", 0), 0u);
  // In turn: no arguments, no output file, one argument too many, an unknown option, and an empty
  // DIR.
  for (const char* args :
       {"", "door", "door a.html b.html", "--title x door a.html", "'' a.html"}) {
    ToolRun r = VorlanWeb(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.output.find("usage: vorlan-web DIR OUT.html"), std::string::npos) << args;
  }
}

TEST(VorlanWebTest, FindsTheBulletinsInAnyCaseAndNamesAnEmptyOrMissingOne) {
  TempDir dir;
  // One name is in lower case and the next in upper case, and winners.bul is left out, so one run
  // covers both spellings and the two different notices for an empty and a missing file. Colour
  // code 31 is expected to come out as class f1.
  dir.Write("door/topten.bul", "\x1b[31mTOP\r\n");
  dir.Write("door/VORLAN.SCO", "");
  ToolRun r = VorlanWeb("door page.html");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output, "");  // quiet for cron
  const std::string page = dir.Read("page.html");
  EXPECT_NE(page.find("<span class=\"f1\">TOP</span>"), std::string::npos);
  EXPECT_NE(page.find("No scoreboard yet (vorlan.sco is empty)."), std::string::npos);
  EXPECT_NE(page.find("No winners yet (winners.bul is not in the door directory)."),
            std::string::npos);
  // A leftover temporary file beside the page would start with ".page.html".
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".page.html")) << e.path();
  }
  EXPECT_EQ(page.find("league"), std::string::npos);  // no league.cfg, no league
}

TEST(VorlanWebTest, RefusesWhatIsNoBulletinAndKeepsTheOldPage) {
  struct Case {
    const char* what;
    // Runs after the common files are written and bends them into the case. A lambda without
    // captures converts to this plain function pointer, so a case can reach the files only by
    // relative path.
    void (*make)();
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"NoDoorDirectory", [] {}, "nowhere page.html", "vorlan-web: nowhere is not a directory"},
      {"ADirectory", [] { std::filesystem::create_directories("door/TOPTEN.BUL"); },
       "door page.html", "door/TOPTEN.BUL is not a regular file; page.html not written"},
      {"ANamedPipe", [] { ::mkfifo("door/winners.bul", 0600); }, "door page.html",
       "door/winners.bul is not a regular file"},
      {"AbsurdlyLarge", [] { std::filesystem::resize_file("door/vorlan.sco", (16u << 20) + 1); },
       "door page.html", "door/vorlan.sco is larger than 16 MiB, too large for a bulletin"},
      {"ThePageIsABulletin", [] {}, "door door/vorlan.sco",
       "door/vorlan.sco is the door's vorlan.sco; give the page another name"},
  };
  // The directory is made anew for each case, so a pipe or an oversized file cannot spill into the
  // next one. The large case grows the file to 16777217 bytes, one more than 16 MiB.
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("door/vorlan.sco", "SCORES\r\n");
    dir.Write("page.html", "old page");
    c.make();
    ToolRun r = VorlanWeb(c.args);
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
    EXPECT_EQ(dir.Read("page.html"), "old page") << c.what;
    // Only the first six bytes are compared, because the large case has extended this file behind
    // them.
    EXPECT_EQ(dir.Read("door/vorlan.sco").substr(0, 6), "SCORES") << c.what;
  }
}

TEST(VorlanWebTest, APageThatCannotBeWrittenIsNamed) {
  TempDir dir;
  dir.Write("door/vorlan.sco", "SCORES\r\n");
  ToolRun r = VorlanWeb("door no/such/dir/page.html");
  EXPECT_EQ(r.code, 1);
  // The text ends at the colon and space, so the reason that follows is left open.
  EXPECT_NE(r.output.find("vorlan-web: cannot write no/such/dir/page.html: "), std::string::npos)
      << r.output;
}

// A member's league.cfg as the door accepts it, once only its owner may read it.
const std::string kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string kLeagueConfig = "name = Dragon's Lair\nboard = LAIR\nhub = HUB\nkey = " + kKey +
                                  "\ninbound = in\noutbound = out\n";

// The mode is set by chmod after the write, because the umask would otherwise have a say in it.
void WriteLeagueConfig(const TempDir& dir, const std::string& text, mode_t mode) {
  dir.Write("door/league.cfg", text);
  ::chmod("door/league.cfg", mode);
}

// Only the two names are filled in; the other fields keep their defaults.
data::GameRecord Game(const std::string& one, const std::string& two) {
  data::GameRecord g;
  g.PlayerOne = one;
  g.PlayerTwo = two;
  return g;
}

TEST(VorlanWebTest, OnABoardOfALeagueShowsItsTopTenAndGamesEscaped) {
  TempDir dir;
  dir.Write("door/TOPTEN.BUL", "TOP\r\n");
  WriteLeagueConfig(dir, kLeagueConfig, 0600);
  dir.Write("door/leagtop.bul", "\x1b[31m<img src=x onerror=alert(1)>@EVIL\r\n");
  // The first game has no "@" in either name and must stay off the page; the second has an
  // opponent at another board and must appear.
  dir.Write("door/vorlstat.dat", testing::Bytes({Game("LOCAL ONE", "LOCAL TWO"),
                                                 Game("ANN", "<script>alert(1)</script>@EVIL")}));
  ToolRun r = VorlanWeb("door page.html");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output, "");
  std::string page = dir.Read("page.html");
  // Holds the position of the previous section, so that each one must start after the one before.
  // The separate npos check is needed because npos is also greater than any real position.
  std::size_t at = 0;
  for (const char* id : {"topten", "scoreboard", "winners", "league-topten", "league-games"}) {
    const std::size_t next = page.find(std::string("<section id=\"") + id + "\">");
    EXPECT_NE(next, std::string::npos) << id;
    EXPECT_GT(next, at) << id;
    at = next;
  }
  EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;@EVIL"), std::string::npos);
  EXPECT_NE(page.find("ANN@LAIR"), std::string::npos);
  // The name is expected cut to 14 characters, "<script>" (8) and "alert(" (6), with its board
  // still behind it. Cutting must not undo the escaping.
  EXPECT_NE(page.find("&lt;script&gt;alert(@EVIL"), std::string::npos);
  EXPECT_EQ(page.find("LOCAL ONE"), std::string::npos);  // not a league game
  // This bars such tags from the whole page, so a script or image added to the page's own frame
  // would fail here too.
  for (const char* markup : {"<img", "<script"}) {
    EXPECT_EQ(page.find(markup), std::string::npos) << markup;
  }
  // Sixteen digits are enough to catch a key printed only in part.
  EXPECT_EQ(page.find(kKey.substr(0, 16)), std::string::npos);

  // A board of the league that has neither yet.
  std::filesystem::remove("door/leagtop.bul");
  // league.cfg stays, so the league sections must remain and explain what they lack. The second
  // run also replaces the page of the first.
  std::filesystem::remove("door/vorlstat.dat");
  r = VorlanWeb("door page.html");
  EXPECT_EQ(r.code, 0) << r.output;
  page = dir.Read("page.html");
  EXPECT_NE(page.find("No league top ten yet (LEAGTOP.BUL is not in the door directory)."),
            std::string::npos);
  EXPECT_NE(page.find("No league games in play on this board."), std::string::npos);
}

TEST(VorlanWebTest, ARefusedLeagueCfgLeavesTheLeagueOffInOneLineWithoutTheKey) {
  // One digit more than the 64 allowed, which makes 65.
  const std::string bad_key = "key = " + kKey + "0\n";
  struct Case {
    const char* what;
    std::string config;
    // Zero is no mode here: it tells the loop to create a directory named league.cfg instead of a
    // file.
    mode_t mode;
    const char* message;
  } const cases[] = {
      {"NotKeyValue", kLeagueConfig + kKey + "\n", 0600,
       "league.cfg line 7: not a key = value line"},
      {"BadKey", "name = Lair\nboard = LAIR\nhub = HUB\n" + bad_key, 0600,
       "league.cfg line 4: the key is 64 hexadecimal digits"},
      {"NoKey", "name = Lair\nboard = LAIR\nhub = HUB\ninbound = in\noutbound = out\n", 0600,
       "league.cfg: no \"key\" line"},
      {"ReadableByOthers", kLeagueConfig, 0644, "league.cfg may be read by other users"},
      {"ADirectory", "", 0, "league.cfg is not a regular file"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("door/TOPTEN.BUL", "TOP\r\n");
    // With a league bulletin present, the missing league section can only come from the refused
    // configuration.
    dir.Write("door/LEAGTOP.BUL", "LEAGUE\r\n");
    if (c.mode == 0) {
      std::filesystem::create_directories("door/league.cfg");
    } else {
      WriteLeagueConfig(dir, c.config, c.mode);
    }
    ToolRun r = VorlanWeb("door page.html");
    EXPECT_EQ(r.code, 0) << c.what << ": " << r.output;
    EXPECT_EQ(r.output.rfind("vorlan-web: ", 0), 0u) << c.what << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
    // The first line break must be the last character, so the message is exactly one line. Empty
    // output would pass this comparison, since both sides wrap to the same value, but the prefix
    // check above has already ruled it out.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << c.what << ": " << r.output;
    EXPECT_EQ(r.output.find(kKey.substr(0, 16)), std::string::npos) << c.what;
    const std::string page = dir.Read("page.html");
    EXPECT_NE(page.find("<section id=\"topten\">"), std::string::npos) << c.what;
    EXPECT_EQ(page.find("league"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace vorlan::tools
