/*
 * Checks replacement from the outside: contents, mode, inode number and what is left in the
 * directory, then the failure when no temporary file can be created.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/program_end.h"
#include "support/fakes.h"

namespace vorlan::platform {
namespace {

TEST(ReplaceTextFile, ReplacesTheWholeFileAndKeepsItsPermissions) {
  testing::TempDir dir;
  dir.Write("GO.BAT", "old line one\r\nold line two\r\n");
  ::chmod("GO.BAT", 0750);
  struct stat before {};
  ::stat("GO.BAT", &before);

  // The empty last line must still get its own CR LF, so the expected text ends in two of them.
  ReplaceTextFile("GO.BAT", {"new", std::string(300, 'x'), ""});

  EXPECT_EQ(dir.Read("GO.BAT"), "new\r\n" + std::string(300, 'x') + "\r\n\r\n");
  struct stat after {};
  ::stat("GO.BAT", &after);
  // mkstemp creates files with mode 0600, so 0750 here proves that the old mode was copied.
  EXPECT_EQ(after.st_mode & 07777, 0750u);
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not through a new file";
  // Nothing is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(ReplaceTextFile, AFileThatCannotBeWrittenEndsTheProgram) {
  testing::TempDir dir;
  EXPECT_THROW(ReplaceTextFile("missing/dir/GO.BAT", {"x"}), ProgramEnd);
  EXPECT_FALSE(dir.Exists("missing"));
}

}  // namespace
}  // namespace vorlan::platform
