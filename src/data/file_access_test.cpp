// The waiting rule for refused locks and the bracket around shared record files.
//
// "Another node" is a second open file description of the same file: its
// open-file-description lock conflicts with ours exactly as another process's does.
#include "data/file_access.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/shared_record_file.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "support/fakes.h"

namespace vorlan::data {
namespace {

using platform::RecordFile;
using testing::TempDir;

// A test clock, and the lines a wait told the caller.
struct TestWaits {
  testing::FakeClock clock;
  std::string told;
  FileWaits waits{clock, [this](const std::string& line) { told += line + "\r\n"; }};
};

constexpr std::size_t kRecord = 10;
constexpr char kFile[] = "shared.dat";

// Counts the "Waiting to access file" lines in some output.
std::vector<std::string> WaitingLines(const std::string& out) {
  std::vector<std::string> lines;
  const std::string prefix = "Waiting to access file ";
  for (std::size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1)) {
    lines.push_back(out.substr(at, out.find("\r\n", at) - at));
  }
  return lines;
}

using platform::LockResult;
constexpr LockResult kGranted = LockResult::Granted;
constexpr LockResult kRefused = LockResult::Refused;
constexpr LockResult kUnsupported = LockResult::Unsupported;

struct Scripted {
  const char* name;
  std::vector<LockResult> answers;  // the lock call's answers in turn
  std::vector<std::string> lines;
  bool ends;
};
void PrintTo(const Scripted& s, std::ostream* os) {
  *os << s.name;
}

class WaitForFileAccessScript : public ::testing::TestWithParam<Scripted> {};

TEST_P(WaitForFileAccessScript, ShowsALineBeforeEachWaitAndEndsAfterTheTenthRefusal) {
  const Scripted& s = GetParam();
  TestWaits t;
  std::vector<int> waits;          // the wait of each attempt
  std::vector<std::size_t> shown;  // the lines on the screen as each attempt began
  LockCall lock = [&](int handle, int32_t start, int32_t length, int wait_ms) {
    EXPECT_EQ(handle, 7);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 3580);
    shown.push_back(WaitingLines(t.told).size());
    waits.push_back(wait_ms);
    return s.answers.at(waits.size() - 1);
  };
  bool ended = false;
  try {
    WaitForFileAccess(t.waits, 7, 0, 3580, lock);
  } catch (const platform::ProgramEnd& e) {
    ended = true;
    EXPECT_EQ(e.Code, 0);
    EXPECT_EQ(e.Message, "");
  }
  EXPECT_EQ(ended, s.ends);
  ASSERT_EQ(waits.size(), s.answers.size());
  EXPECT_EQ(WaitingLines(t.told), s.lines);
  // A first try at once, then each retry a wait of up to half a second that
  // comes after its line; nothing is slept once the lock is granted.
  for (std::size_t i = 0; i < waits.size(); ++i) {
    EXPECT_EQ(waits[i], i == 0 ? 0 : 500) << "attempt " << i;
    EXPECT_EQ(shown[i], i) << "attempt " << i;
  }
  EXPECT_TRUE(t.clock.delays.empty());
}

std::vector<LockResult> Refusals(std::size_t n, LockResult answer = kRefused) {
  return std::vector<LockResult>(n, answer);
}
std::vector<std::string> Lines(std::size_t n, const std::string& code = "33") {
  return std::vector<std::string>(n, "Waiting to access file " + code);
}
std::vector<LockResult> Then(std::vector<LockResult> v, LockResult last) {
  v.push_back(last);
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Locks, WaitForFileAccessScript,
    ::testing::Values(Scripted{"granted at once", {kGranted}, {}, false},
                      Scripted{"refused once then granted", {kRefused, kGranted}, Lines(1), false},
                      // Each line names the refusal before the retry that follows it.
                      Scripted{"each line names the refusal before it",
                               {kUnsupported, kRefused, kGranted},
                               {"Waiting to access file 1", "Waiting to access file 33"},
                               false},
                      Scripted{"the tenth attempt granted", Then(Refusals(9), kGranted), Lines(9),
                               false},
                      Scripted{"ten refusals", Refusals(10), Lines(9), true},
                      Scripted{"no locking on this file system", Refusals(10, kUnsupported),
                               Lines(9, "1"), true}));

TEST(WaitForFileAccessTest, ALockHeldByAnotherNodeEndsTheCallAfterNineLines) {
  TempDir dir;
  dir.Write(kFile, std::string(3 * kRecord, 'x'));
  RecordFile other = RecordFile::Open(kFile, kRecord);
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 30), platform::LockResult::Granted);

  TestWaits t;
  RecordFile mine = RecordFile::Open(kFile, kRecord);
  EXPECT_THROW(WaitForFileAccess(t.waits, mine.Handle(), 0, 30), platform::ProgramEnd);
  EXPECT_EQ(WaitingLines(t.told), Lines(9));
}

class BracketTest : public ::testing::Test {
 protected:
  BracketTest() { dir.Write(kFile, std::string(3 * kRecord, 'x')); }
  // Whether another node could lock the whole file right now.
  bool OtherNodeCanLock() {
    RecordFile other = RecordFile::Open(kFile, kRecord);
    const bool granted =
        platform::LockRegion(other.Handle(), 0, 1000) == platform::LockResult::Granted;
    if (granted) platform::UnlockRegion(other.Handle(), 0, 1000);
    return granted;
  }
  TempDir dir;
  TestWaits t;
};

TEST_F(BracketTest, LocksTheWholeFileFromByteZeroUntilClosed) {
  {
    SharedRecordFile f(t.waits, true, RecordFile::Open(kFile, kRecord));
    EXPECT_TRUE(f.Locked());
    EXPECT_EQ(f.LockLength(), 30);
    EXPECT_FALSE(OtherNodeCanLock());
    f.Close();
    EXPECT_TRUE(OtherNodeCanLock());
    f.Close();  // twice is harmless
  }
  {
    SharedRecordFile f(t.waits, true, RecordFile::Open(kFile, kRecord));
    EXPECT_FALSE(OtherNodeCanLock());
  }
  EXPECT_TRUE(OtherNodeCanLock());  // the end of the scope released it
  EXPECT_EQ(t.told, "");
}

TEST_F(BracketTest, WithoutLockingOnNoLockIsTakenNorWaitedFor) {
  RecordFile other = RecordFile::Open(kFile, kRecord);
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 30), platform::LockResult::Granted);
  SharedRecordFile f(t.waits, false, RecordFile::Open(kFile, kRecord));
  EXPECT_FALSE(f.Locked());
  EXPECT_EQ(t.told, "");
  EXPECT_TRUE(t.clock.delays.empty());
  platform::UnlockRegion(other.Handle(), 0, 30);
  EXPECT_TRUE(OtherNodeCanLock());  // the bracket holds nothing either
}

TEST_F(BracketTest, AnEmptyFileIsLockedOverItsFirstRecord) {
  dir.Write(kFile, "");
  {
    SharedRecordFile f(t.waits, true, RecordFile::Open(kFile, kRecord));
    EXPECT_TRUE(f.Locked());
    EXPECT_EQ(f.LockLength(), 0);
    EXPECT_FALSE(OtherNodeCanLock());
  }
  // Another node adding the first record keeps this one out until it is done.
  RecordFile other = RecordFile::Open(kFile, kRecord);
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, kRecord), platform::LockResult::Granted);
  EXPECT_THROW(SharedRecordFile(t.waits, true, RecordFile::Open(kFile, kRecord)),
               platform::ProgramEnd);
  EXPECT_EQ(dir.Read(kFile), "");
}

TEST_F(BracketTest, ACallThatEndsInsideTheBracketReleasesTheFile) {
  try {
    SharedRecordFile f(t.waits, true, RecordFile::Open(kFile, kRecord));
    platform::EndProgram(0);
  } catch (const platform::ProgramEnd&) {
  }
  EXPECT_TRUE(OtherNodeCanLock());
}

TEST_F(BracketTest, ARefusedLockEndsTheCallAndLeavesTheFileAsItWas) {
  RecordFile other = RecordFile::Open(kFile, kRecord);
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 1),
            platform::LockResult::Granted);  // any overlap from byte 0 refuses
  EXPECT_THROW(SharedRecordFile(t.waits, true, RecordFile::Open(kFile, kRecord)),
               platform::ProgramEnd);
  EXPECT_EQ(WaitingLines(t.told), Lines(9));
  EXPECT_EQ(dir.Read(kFile), std::string(3 * kRecord, 'x'));
}

}  // namespace
}  // namespace vorlan::data
