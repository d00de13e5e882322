// vorlan-web as the sysop runs it: which bulletins it finds, what it refuses,
// and that a refusal leaves the page as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/fakes.h"

namespace vorlan {
namespace {

using testing::TempDir;

struct ToolRun {
  int code = -1;
  std::string output;  // standard output and standard error together
};

ToolRun VorlanWeb(const std::string& args) {
  const std::string command = std::string(VORLAN_WEB) + " " + args + " 2>&1";
  ToolRun r;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(VorlanWebTest, UsageAndVersion) {
  EXPECT_EQ(VorlanWeb("--help").code, 0);
  EXPECT_EQ(VorlanWeb("--version").output.rfind("vorlan-web ", 0), 0u);
  for (const char* args :
       {"", "door", "door a.html b.html", "--title x door a.html", "'' a.html"}) {
    ToolRun r = VorlanWeb(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.output.find("usage: vorlan-web DIR OUT.html"), std::string::npos) << args;
  }
}

TEST(VorlanWebTest, FindsTheBulletinsInAnyCaseAndNamesAnEmptyOrMissingOne) {
  TempDir dir;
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
  EXPECT_FALSE(dir.Exists("page.html.new"));
}

TEST(VorlanWebTest, RefusesWhatIsNoBulletinAndKeepsTheOldPage) {
  struct Case {
    const char* what;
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
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("door/vorlan.sco", "SCORES\r\n");
    dir.Write("page.html", "old page");
    c.make();
    ToolRun r = VorlanWeb(c.args);
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
    EXPECT_EQ(dir.Read("page.html"), "old page") << c.what;
    EXPECT_EQ(dir.Read("door/vorlan.sco").substr(0, 6), "SCORES") << c.what;
  }
}

TEST(VorlanWebTest, APageThatCannotBeWrittenIsNamed) {
  TempDir dir;
  dir.Write("door/vorlan.sco", "SCORES\r\n");
  ToolRun r = VorlanWeb("door no/such/dir/page.html");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("vorlan-web: cannot write no/such/dir/page.html: "), std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace vorlan
