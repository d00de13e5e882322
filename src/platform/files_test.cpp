/*
 * Runs the file layer against real files: name look-up, text and record files, locks, whole-file
 * writes and the removal of stale temporary files. Each test sets up its own TempDir and then uses
 * relative names, so it depends on that directory being the current one. Run-time errors arrive as
 * ProgramEnd exceptions, which lets a test check their numbers and go on. The current directory
 * and PATH belong to the whole process, so these tests cannot share one process in parallel.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/program_end.h"
#include "platform/whole_file.h"
#include "support/fakes.h"

namespace vorlan::platform {
namespace {

using vorlan::testing::TempDir;

TEST(FilesTest, NamesMatchIgnoringCaseInEveryComponent) {
  TempDir dir;
  dir.Write("Data/Node1/dorinfo1.def", "x");
  EXPECT_EQ(ResolvePath("DATA/NODE1/DORINFO1.DEF"), "Data/Node1/dorinfo1.def");
  // Backslashes are turned into slashes before the components are compared.
  EXPECT_EQ(ResolvePath("data\\node1\\DorInfo1.Def"), "Data/Node1/dorinfo1.def");
  EXPECT_EQ(FindFile("DATA/NODE1/DORINFO1.DEF"), "Data/Node1/dorinfo1.def");
  // A name to be created keeps its spelling where nothing matches.
  EXPECT_EQ(ResolvePath("data/NEW.DAT"), "Data/NEW.DAT");
  EXPECT_EQ(FindFile("missing.dat"), "");
}

TEST(FilesTest, ExactMatchWinsOverACaseVariant) {
  TempDir dir;
  dir.Write("vorlan.cfg", "lower");
  // Needs a file system that tells letter case apart; elsewhere both writes would reach one file.
  dir.Write("VORLAN.CFG", "upper");
  EXPECT_EQ(ResolvePath("VORLAN.CFG"), "VORLAN.CFG");
  EXPECT_EQ(ResolvePath("vorlan.cfg"), "vorlan.cfg");
}

TEST(FilesTest, FindFileLooksAlongPathAfterTheCurrentDirectory) {
  TempDir dir;
  dir.Write("bin1/MY.CFG", "x");
  const char* old = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer from getenv.
  std::string saved = old ? old : "";
  // The first entry does not exist, which shows that the search goes on past it.
  std::string path = dir.path() + "/nowhere:" + dir.path() + "/bin1";
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(FindFile("my.cfg"), dir.path() + "/bin1/MY.CFG");
  // Now both places hold a match, and the current directory must win.
  dir.Write("my.cfg", "here");
  EXPECT_EQ(FindFile("MY.CFG"), "my.cfg");
  setenv("PATH", saved.c_str(), 1);
}

TEST(FilesTest, TextReaderAcceptsEveryLineEndAndStopsAtCtrlZ) {
  TempDir dir;
  // The length 24 is 5 + 4 + 6 + 4 bytes for the four lines with their ends, 1 for the Ctrl-Z and
  // 4 of the letters after it.
  dir.Write("t.txt", std::string("one\r\ntwo\nthree\rfour\x1a"
                                 "SAUCE",
                                 24));
  TextReader r;
  r.Open("t.txt");
  EXPECT_EQ(r.Size(), 24);
  EXPECT_EQ(r.ReadLine(), "one");
  EXPECT_EQ(r.ReadLine(), "two");
  EXPECT_EQ(r.ReadLine(), "three");
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.ReadLine(), "four");
  // The end is reached although bytes remain in the file, because the text stops at the Ctrl-Z.
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(r.ReadLine(), "");
}

TEST(FilesTest, TextWriterEndsLinesWithCrLf) {
  TempDir dir;
  TextWriter w;
  w.Create("out.txt");
  w.WriteLine("a");
  // Write adds no line end, so the file ends right after the "b".
  w.Write("b");
  w.Close();
  EXPECT_EQ(dir.Read("out.txt"), "a\r\nb");
}

TEST(FilesTest, RecordFileCountsWholeRecordsOnly) {
  TempDir dir;
  // Two records of 10 bytes and 5 bytes left over.
  dir.Write("r.dat", std::string(25, 'x'));
  RecordFile f = RecordFile::Open("r.dat", 10);
  EXPECT_EQ(f.RecordCount(), 2);
  uint8_t rec[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Record 2 starts at byte 20, so the write covers the 5 spare bytes and extends the file to 30.
  f.Seek(2);
  f.Write(rec);
  EXPECT_EQ(f.RecordCount(), 3);
  // Truncating at byte 10 leaves record 0 alone.
  f.Seek(1);
  f.Truncate();
  EXPECT_EQ(f.RecordCount(), 1);
}

TEST(FilesTest, FailuresEndTheProgramWithTheirDosNumbers) {
  TempDir dir;
  try {
    RecordFile::Open("absent.dat", 10);
    // FAIL leaves the test at once, so a missing error also skips the checks below.
    FAIL() << "no run-time error";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.Code, kFileNotFound);
    EXPECT_NE(e.Message.find("absent.dat"), std::string::npos);
  }
  dir.Write("short.dat", "abc");
  // Opening does not look at the length; the 3-byte file fails only when a whole record is read.
  RecordFile f = RecordFile::Open("short.dat", 10);
  uint8_t rec[10];
  try {
    f.Read(rec);
    FAIL() << "no run-time error";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.Code, kDiskReadError);
  }
  try {
    // The missing directory, not the missing file, has to set the number here.
    RecordFile::Create("no/such/dir/x.dat", 10);
    FAIL() << "no run-time error";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.Code, kPathNotFound);
  }
}

TEST(FilesTest, LockHeldThroughAnotherOpenFileIsRefusedWith33) {
  TempDir dir;
  dir.Write("shared.dat", std::string(100, 'x'));
  RecordFile a = RecordFile::Open("shared.dat", 10);
  // A second open in the same process is enough for a conflict, since the locks belong to the open
  // file.
  RecordFile b = RecordFile::Open("shared.dat", 10);
  ASSERT_EQ(LockRegion(a.Handle(), 0, 100), LockResult::Granted);
  EXPECT_EQ(LockRegion(b.Handle(), 0, 100), LockResult::Refused);
  // Closing another descriptor of the same file does not drop the lock.
  RecordFile::Open("shared.dat", 10).Close();
  EXPECT_EQ(LockRegion(b.Handle(), 0, 100), LockResult::Refused);
  UnlockRegion(a.Handle(), 0, 100);
  EXPECT_EQ(LockRegion(b.Handle(), 0, 100), LockResult::Granted);
}

}  // namespace
}  // namespace vorlan::platform

namespace vorlan::platform {
namespace {

// A temporary file of the door's own pattern goes when its writer no longer runs; one of a
// running writer, a file of another pattern and a link stay.
TEST(SyncedFileTest, StaleTemporaryFilesOfDeadWritersGo) {
  vorlan::testing::TempDir dir;
  // A child that has exited and been waited for supplies a process id that no running process has.
  const pid_t dead = ::fork();
  // Leaves without running destructors, so the child does not clean up the parent's temporary
  // directory.
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  const std::string stale = ".winners.bul." + std::to_string(dead) + ".3.tmp";
  // The test's own process id stands for a writer that is still running.
  const std::string live = ".TOPTEN.BUL." + std::to_string(::getpid()) + ".1.tmp";
  dir.Write(stale, "half a bulletin");
  dir.Write(live, "being written");
  // Lacks the number between the process id and ".tmp", so it does not fit the pattern although
  // its process is gone.
  dir.Write(".notes." + std::to_string(dead) + ".tmp", "someone's");
  std::filesystem::create_symlink("elsewhere", ".x." + std::to_string(dead) + ".1.tmp");
  EXPECT_EQ(RemoveStaleTemporaryFiles(""), 0 + 1);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::exists(".notes." + std::to_string(dead) + ".tmp"));
  // Asks about the link itself, as its target does not exist and exists() would answer false.
  EXPECT_TRUE(std::filesystem::is_symlink(".x." + std::to_string(dead) + ".1.tmp"));
}

// A whole-file write leaves the new text and no temporary file; reads are bounded and refuse
// what is not a regular file.
TEST(SyncedFileTest, WritesWholeAndReadsOnlyBoundedRegularFiles) {
  vorlan::testing::TempDir dir;
  ASSERT_TRUE(WriteFileWhole("a.txt", "new text"));
  bool too_big = false;
  EXPECT_EQ(ReadWholeFile("a.txt", 100, too_big), "new text");
  // One entry in the directory means that no temporary file was left beside a.txt.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator{}),
            1);
  // The text has 8 bytes, so a limit of 3 refuses it and sets the flag.
  EXPECT_FALSE(ReadWholeFile("a.txt", 3, too_big));
  EXPECT_TRUE(too_big);
  // A device that never ends must be refused for its kind, not read up to the limit.
  EXPECT_FALSE(ReadWholeFile("/dev/zero", 100, too_big));
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  EXPECT_FALSE(ReadWholeFile("fifo", 100, too_big));  // at once, not blocked on the FIFO
  std::filesystem::create_symlink("a.txt", "link");
  EXPECT_TRUE(ReadWholeFile("link", 100, too_big));
  // With false as the last argument a link is refused, even to a file that could be read.
  EXPECT_FALSE(ReadWholeFile("link", 100, too_big, false));
}

}  // namespace
}  // namespace vorlan::platform
