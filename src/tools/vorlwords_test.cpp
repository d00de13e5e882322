// The dictionary tool as the sysop runs it: exit codes, messages, files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/fakes.h"

namespace vorlan {
namespace {

using testing::TempDir;

struct ToolRun {
  int code = -1;
  std::string output;  // standard output and standard error together
};

ToolRun Vorlwords(const std::string& args) {
  const std::string command = std::string(VORLWORDS) + " " + args + " 2>&1";
  ToolRun r;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(VorlwordsTest, HelpVersionAndUnknownOptions) {
  ToolRun help = Vorlwords("--help 2>/dev/null");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("vorlwords import-wordnet"), std::string::npos);
  EXPECT_EQ(Vorlwords("--version").output.rfind("vorlwords ", 0), 0u);
  ToolRun bad = Vorlwords("--verbose a b");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.output.find("unknown option --verbose"), std::string::npos);
  EXPECT_EQ(Vorlwords("import-wordnet --size 40000 out.txt").code, 2);
}

TEST(VorlwordsTest, BuildWarnsRefusesItsOwnSourceAndAnEmptyResult) {
  TempDir dir;
  dir.Write("words.txt", "CAT|a small pet.\nDOG|a loyal pet\n");
  ToolRun built = Vorlwords("words.txt vorlan.wrd");  // the old form still builds
  EXPECT_EQ(built.code, 0) << built.output;
  EXPECT_NE(built.output.find("words.txt:1: warning: the definition ends in a full stop"),
            std::string::npos)
      << built.output;
  EXPECT_EQ(dir.Read("vorlan.wrd").size(), 2 * 282u);

  ToolRun same = Vorlwords("build words.txt ./words.txt");
  EXPECT_EQ(same.code, 1);
  EXPECT_NE(same.output.find("is the source itself"), std::string::npos) << same.output;
  EXPECT_EQ(dir.Read("words.txt"), "CAT|a small pet.\nDOG|a loyal pet\n");

  dir.Write("empty.txt", "# nothing yet\n");
  ToolRun empty = Vorlwords("build empty.txt empty.wrd");
  EXPECT_EQ(empty.code, 1);
  EXPECT_NE(empty.output.find("empty.txt holds no words; empty.wrd not written"), std::string::npos);
  EXPECT_FALSE(dir.Exists("empty.wrd"));

  ToolRun missing = Vorlwords("import-wordnet nowhere out.txt");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.output.find("cannot read nowhere/index.noun"), std::string::npos);
}

}  // namespace
}  // namespace vorlan
