// Record writes that fail part-way leave whole records only.
#include "platform/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <string>

#include "platform/program_end.h"
#include "support/fakes.h"
#include "support/file_size_limit.h"

namespace vorlan::platform {
namespace {

using vorlan::testing::FileSizeLimit;
using vorlan::testing::TempDir;

// The run-time error a piece of work ends with, 0 when none.
int ErrorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const ProgramEnd& e) {
    return e.Code;
  }
  return 0;
}

TEST(RecordFileTest, ARecordThatDoesNotFitIsTakenOffAgain) {
  TempDir dir;
  dir.Write("users.dat", std::string(20, 'o'));
  const uint8_t rec[10] = {'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n'};
  RecordFile f = RecordFile::Open("users.dat", 10);
  FileSizeLimit limit(25);  // half of a third record fits
  f.Seek(2);
  EXPECT_EQ(ErrorOf([&] { f.Write(rec); }), kDiskWriteError);
  EXPECT_EQ(dir.Read("users.dat"), std::string(20, 'o'));
  // A record far past the end leaves no hole either; one in place is written.
  f.Seek(5);
  EXPECT_EQ(ErrorOf([&] { f.Write(rec); }), kDiskWriteError);
  EXPECT_EQ(f.RecordCount(), 2);
  f.Seek(1);
  EXPECT_EQ(ErrorOf([&] { f.Write(rec); }), 0);
  EXPECT_EQ(dir.Read("users.dat"), std::string(10, 'o') + std::string(10, 'n'));
}

TEST(RecordFileTest, WithTheDoorsSignalHandlersAFileSizeLimitIsADiskWriteError) {
  TempDir dir;
  dir.Write("users.dat", std::string(20, 'o'));
  InstallSignalHandlers();
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit lim = old;
  lim.rlim_cur = 25;
  setrlimit(RLIMIT_FSIZE, &lim);
  RecordFile f = RecordFile::Open("users.dat", 10);
  const uint8_t rec[10] = {};
  f.Seek(2);
  const int error = ErrorOf([&] { f.Write(rec); });  // without the handlers SIGXFSZ ends the test
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(error, kDiskWriteError);
  EXPECT_EQ(dir.Read("users.dat"), std::string(20, 'o'));
}

}  // namespace
}  // namespace vorlan::platform
