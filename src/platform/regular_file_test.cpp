/*
 * Runs the bounded reader against real files, a directory, a link and a named pipe in a temporary
 * directory, and compares the result code with the bytes or error text. The paths are relative, so
 * the temporary directory has to be the current one while a test runs.
 */
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/fakes.h"

namespace vorlan::platform {
namespace {

using vorlan::testing::TempDir;

TEST(RegularFileTest, ReadsOnlyARegularFileWithinTheBound) {
  TempDir dir;
  dir.Write("ten", "0123456789");
  dir.Write("eleven", "0123456789A");
  std::filesystem::create_directory("dir");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);  // opening it blocking would wait for a writer
  std::filesystem::create_symlink("ten", "link");

  struct Case {
    const char* path;
    RegularFileRead result;
    std::string bytes;
  };
  for (const Case& c :
       {Case{"ten", RegularFileRead::Read, "0123456789"},
        Case{"link", RegularFileRead::Read, "0123456789"},
        Case{"eleven", RegularFileRead::TooLarge, ""},
        Case{"missing", RegularFileRead::Missing, ""}, Case{"dir", RegularFileRead::NotRegular, ""},
        Case{"pipe", RegularFileRead::NotRegular, ""},
        Case{"ten/x", RegularFileRead::Failed, ""}}) {
    // Starting from old contents shows that a successful read replaces them rather than adding to
    // them.
    std::string bytes = "old";
    std::string why;
    EXPECT_EQ(ReadRegularFile(c.path, 10, bytes, why), c.result) << c.path;
    if (c.result == RegularFileRead::Read) {
      EXPECT_EQ(bytes, c.bytes) << c.path;
    }
    if (c.result == RegularFileRead::Failed) {
      EXPECT_EQ(why, "Not a directory");
    }
  }
}

TEST(RegularFileTest, ReadsAFileLargerThanOneReadWhole) {
  TempDir dir;
  // The limit equals the size, 204807 bytes, so this also covers a file exactly at its bound. The
  // different last byte would expose a lost or misplaced tail.
  std::string big(200 * 1024 + 7, 'x');
  big.back() = 'y';
  dir.Write("big", big);
  std::string bytes;
  std::string why;
  EXPECT_EQ(ReadRegularFile("big", big.size(), bytes, why), RegularFileRead::Read);
  EXPECT_EQ(bytes, big);
}

}  // namespace
}  // namespace vorlan::platform
