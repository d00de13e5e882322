// Whole-file replacement by TextWriter: the old text or the new, never half.
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "support/fakes.h"
#include "support/file_size_limit.h"

namespace vorlan::platform {
namespace {

namespace fs = std::filesystem;
using vorlan::testing::FileSizeLimit;
using vorlan::testing::TempDir;

// Every name in the directory, so that a temporary file left behind shows.
std::vector<std::string> Names(const std::string& dir = ".") {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TextWriterTest, TheOldFileStaysWholeUntilTheNewOneIsFinished) {
  TempDir dir;
  dir.Write("TOPTEN.BUL", "old\r\n");
  ::chmod("TOPTEN.BUL", 0664);
  TextWriter w;
  w.Create("TOPTEN.BUL");
  w.WriteLine("new one");
  EXPECT_EQ(dir.Read("TOPTEN.BUL"), "old\r\n");  // a reader meanwhile sees the old text
  w.Close();
  EXPECT_EQ(dir.Read("TOPTEN.BUL"), "new one\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"TOPTEN.BUL"});
  struct stat st {};
  ASSERT_EQ(::stat("TOPTEN.BUL", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  w.Close();  // twice is harmless
}

TEST(TextWriterTest, ACallEndingMidWayLeavesTheOldFile) {
  TempDir dir;
  dir.Write("vorlan.sco", "old");
  try {
    TextWriter w;
    w.Create("vorlan.sco");
    w.WriteLine("half");
    EndProgram(0);
  } catch (const ProgramEnd&) {
  }
  EXPECT_EQ(dir.Read("vorlan.sco"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"vorlan.sco"});
  {
    TextWriter w;  // but a writer simply let go finishes its file
    w.Create("vorlan.sco");
    w.Write("new");
  }
  EXPECT_EQ(dir.Read("vorlan.sco"), "new");
}

TEST(TextWriterTest, AFullDiskLeavesTheOldFileAndReportsTheFailure) {
  TempDir dir;
  dir.Write("ANNLEE.SCO", "old");
  {
    FileSizeLimit limit(100);
    TextWriter w;
    ASSERT_TRUE(w.TryCreate("ANNLEE.SCO"));
    w.Write(std::string(60, 'a'));
    w.Write(std::string(60, 'b'));  // passes the limit
    w.Write("more");                // skipped after the failure
    EXPECT_FALSE(w.Finish());
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(dir.Read("ANNLEE.SCO"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"ANNLEE.SCO"});
  // Close turns the same failure into a disk write error.
  FileSizeLimit limit(100);
  TextWriter w;
  w.Create("ANNLEE.SCO");
  w.Write(std::string(200, 'a'));
  try {
    w.Close();
    FAIL() << "no run-time error";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.Code, kDiskWriteError);
  }
  EXPECT_EQ(dir.Read("ANNLEE.SCO"), "old");
}

TEST(TextWriterTest, WhatCannotBeOpenedForWritingIsNotReplacedEither) {
  TempDir dir;
  fs::create_directory("TOPTEN.BUL");
  TextWriter w;
  EXPECT_FALSE(w.TryCreate("TOPTEN.BUL"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(w.TryCreate("nodir/x.bul"));
  EXPECT_EQ(errno, ENOENT);
  if (::geteuid() != 0) {  // root may write any file
    dir.Write("frozen.bul", "kept");
    ::chmod("frozen.bul", 0444);
    EXPECT_FALSE(w.TryCreate("frozen.bul"));
    EXPECT_EQ(dir.Read("frozen.bul"), "kept");
  }
}

TEST(TextWriterTest, ALinkIsFollowedAndKept) {
  TempDir dir;
  fs::create_directory("bbs");
  dir.Write("bbs/topten.ans", "old");
  fs::create_symlink("bbs/topten.ans", "TOPTEN.BUL");
  TextWriter w;
  w.Create("TOPTEN.BUL");
  w.Write("new");
  w.Close();
  EXPECT_TRUE(fs::is_symlink("TOPTEN.BUL"));
  EXPECT_EQ(dir.Read("bbs/topten.ans"), "new");
  EXPECT_EQ(Names("bbs"), std::vector<std::string>{"topten.ans"});
}

}  // namespace
}  // namespace vorlan::platform
