// The dictionary tool as the sysop runs it: exit codes, messages, files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/fakes.h"
#include "support/tool_run.h"

namespace vorlan::tools {
namespace {

using testing::TempDir;

using testing::ToolRun;

// Runs the vorlwords program with a command line and checks exit codes, messages and the files
// left behind. The build test works through one TempDir from a good build to refused ones, so its
// later steps rely on the words.txt written at its start.
ToolRun Vorlwords(const std::string& args) {
  return testing::RunTool(VORLWORDS, args);
}

TEST(VorlwordsTest, HelpVersionAndUnknownOptions) {
  // Standard error is thrown away, so the help has to arrive on standard output.
  ToolRun help = Vorlwords("--help 2>/dev/null");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("vorlwords import-wordnet"), std::string::npos);
  EXPECT_EQ(Vorlwords("--version").output.rfind("vorlwords ", 0), 0u);
  ToolRun bad = Vorlwords("--verbose a b");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.output.find("unknown option --verbose"), std::string::npos);
  // Above the limit of 32767, so it is a usage error and no WordNet file is needed.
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
  // Two records of 282 bytes each: the warning did not keep CAT out.
  EXPECT_EQ(dir.Read("vorlan.wrd").size(), 2 * 282u);

  // The same file under another spelling, which a plain comparison of names would miss.
  ToolRun same = Vorlwords("build words.txt ./words.txt");
  EXPECT_EQ(same.code, 1);
  EXPECT_NE(same.output.find("is the source itself"), std::string::npos) << same.output;
  EXPECT_EQ(dir.Read("words.txt"), "CAT|a small pet.\nDOG|a loyal pet\n");

  // A comment alone is no bad entry, so this reaches the separate refusal of a list without words.
  dir.Write("empty.txt", "# nothing yet\n");
  ToolRun empty = Vorlwords("build empty.txt empty.wrd");
  EXPECT_EQ(empty.code, 1);
  EXPECT_NE(empty.output.find("empty.txt holds no words; empty.wrd not written"),
            std::string::npos);
  EXPECT_FALSE(dir.Exists("empty.wrd"));

  // A file the tool cannot use is named with the system's reason.
  const struct {
    const char* args;
    const char* said;
  } failures[] = {
      {"import-wordnet nowhere out.txt",
       "cannot read nowhere/index.noun: No such file or directory"},
      {"build nosuch.txt x.wrd", "cannot read nosuch.txt: No such file or directory"},
      {"build words.txt nodir/x.wrd", "cannot write nodir/x.wrd: No such file or directory"},
  };
  // Exit code 1, not 2: the command lines are well formed and the files are what fails.
  for (const auto& f : failures) {
    ToolRun run = Vorlwords(f.args);
    EXPECT_EQ(run.code, 1) << f.args;
    EXPECT_NE(run.output.find(f.said), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace vorlan::tools
