// Files of every kind planted where the door reads and writes: a bulletin that is a FIFO, a
// picture linked to /dev/zero, a drop file that is a FIFO, and callers named like the door's own
// files. The door never blocks on one or reads one without end, says what is wrong on the sysop's
// screen and in the log, and goes on where it can; no file of the door's is deleted or rewritten
// for a caller's counter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

namespace fs = std::filesystem;

class PlantedFiles : public DoorTest {
 protected:
  PlantedFiles() {
    InstallGallows(inst);
    inst.CopyShare("vorlplyr.doc");
  }

  std::string Log() const { return ReadFile(inst.Dir() / "vorlan.log"); }
};

TEST_F(PlantedFiles, ABulletinThatIsAFifoIsReportedAndTheCallGoesOn) {
  ASSERT_EQ(::mkfifo((inst.Dir() / "TOPTEN.BUL").c_str(), 0644), 0);
  Start(StillClock());
  ASSERT_TRUE(door->WaitForText("[Q]uit", 10s));
  door->Type("E");
  ASSERT_TRUE(door->WaitForText("[T]op"));
  door->Type("t");
  EXPECT_TRUE(door->WaitForText("TOPTEN.BUL is not a regular file (a FIFO)"));
  // Keys are still answered: the examine menu comes back and the call ends as asked.
  door->Type("C");
  ASSERT_TRUE(door->WaitForText("[T]op"));
  door->Type("Q");
  ASSERT_TRUE(door->WaitForText("[Q]uit"));
  door->Type("Q");
  EXPECT_EQ(door->WaitForExit(), 0);
  EXPECT_NE(Log().find("| TOPTEN.BUL is not a regular file (a FIFO)"), std::string::npos) << Log();
}

TEST_F(PlantedFiles, APictureLinkedToDevZeroIsLeftOutOfTheTurn) {
  fs::remove(inst.Dir() / "noose.ans");
  fs::create_symlink("/dev/zero", inst.Dir() / "noose.ans");
  Start(StillClock());
  ASSERT_TRUE(door->WaitForText("[Q]uit", 10s));
  door->Type("P");
  ASSERT_TRUE(door->WaitForText("Available letters are - "));
  EXPECT_TRUE(door->Shows("is not a regular file (a character device)"));
  door->Type("ZEBRAcc");
  ASSERT_TRUE(door->WaitForText("[Q]uit"));
  door->Type("Q");
  EXPECT_EQ(door->WaitForExit(), 0);
}

TEST_F(PlantedFiles, ADropFileThatIsAFifoEndsTheDoorWithItsReason) {
  inst.WriteConfig(config);
  ASSERT_EQ(::mkfifo((inst.Dir() / "DORINFO1.DEF").c_str(), 0644), 0);
  StartAsIs(StillClock());
  EXPECT_TRUE(door->WaitForText("DORINFO1.DEF is not a regular file (a FIFO)"));
  EXPECT_EQ(door->WaitForExit(), 0);
  EXPECT_NE(Log().find("configuration: "), std::string::npos) << Log();
}

// A caller whose name spells a door file, at his first call of the day, with a game against the
// computer: the door's file stays byte for byte, and his counter goes under another name.
struct Named {
  const char* first;
  const char* last;
  const char* file;     // as installed
  const char* counter;  // the counter file he gets
};

class CallerNamedLikeADoorFile : public PlantedFiles,
                                 public ::testing::WithParamInterface<Named> {};

TEST_P(CallerNamedLikeADoorFile, KeepsTheDoorsFile) {
  const Named& n = GetParam();
  const std::string old = ReadFile(inst.Dir() / n.file);
  ASSERT_FALSE(old.empty());
  // Installed in upper case, as copied from a DOS board.
  std::string upper = n.file;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  fs::rename(inst.Dir() / n.file, inst.Dir() / upper);
  drop.first_name = n.first;
  drop.last_name = n.last;
  Start(StillClock());
  ASSERT_TRUE(door->WaitForText("[Q]uit", 10s));
  door->Type("P");
  ASSERT_TRUE(door->WaitForText("Available letters are - "));
  door->Type("ZEBRAcc");
  ASSERT_TRUE(door->WaitForText("[Q]uit"));
  door->Type("Q");
  EXPECT_EQ(door->WaitForExit(), 0);
  EXPECT_EQ(ReadFile(inst.Dir() / upper), old);
  EXPECT_EQ(ReadFile(inst.Dir() / n.counter), "1");
}

// Only eight letters and three more spell a name with an extension; eight or fewer spell one
// without.
INSTANTIATE_TEST_SUITE_P(
    Names, CallerNamedLikeADoorFile,
    ::testing::Values(Named{"LEFTFOOT", "ANS", "leftfoot.ans", "_EFTFOOT.ANS"},
                      Named{"Rght", "Hand Ans", "rghthand.ans", "_GHTHAND.ANS"},
                      Named{"VORLPLYR", "DOC", "vorlplyr.doc", "_ORLPLYR.DOC"}));

// A board that starts its doors with few descriptors: the call is as any other, the title screen
// followed at once by the menu, a game with its bulletins, and an orderly end. (Six is below what
// the sanitizers of the test build need for themselves.)
TEST_F(PlantedFiles, AFewOpenFilesMakeNoDifference) {
  for (const long long n : {7LL, 8LL}) {
    SCOPED_TRACE(n);
    DoorOptions options = StillClock();
    options.open_files_limit = n;
    Start(options);
    ASSERT_TRUE(door->WaitForText("[Q]uit", 2s));
    door->Type("P");
    ASSERT_TRUE(door->WaitForText("Available letters are - ", 2s));
    door->Type("ZEBRAcc");
    ASSERT_TRUE(door->WaitForText("[Q]uit", 2s));
    EXPECT_FALSE(door->Shows("Could not write"));
    door->Type("Q");
    EXPECT_EQ(door->WaitForExit(), 0);
    EXPECT_NE(ReadFile(inst.Dir() / "TOPTEN.BUL").find("JANE DOE"), std::string::npos);
  }
}

// A door killed while it replaced a bulletin left its temporary file: the next start removes it,
// and keeps one whose writer still runs.
TEST_F(PlantedFiles, TheNextStartRemovesTheTemporaryFileOfAKilledDoor) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  const std::string stale = ".TOPTEN.BUL." + std::to_string(dead) + ".4.tmp";
  const std::string live = ".TOPTEN.BUL." + std::to_string(::getpid()) + ".4.tmp";
  inst.WriteFile(stale, "half a bulletin");
  inst.WriteFile(live, "being written");
  Start(StillClock());
  ASSERT_TRUE(door->WaitForText("[Q]uit", 10s));
  door->Type("Q");
  EXPECT_EQ(door->WaitForExit(), 0);
  EXPECT_FALSE(fs::exists(inst.Dir() / stale));
  EXPECT_TRUE(fs::exists(inst.Dir() / live));
}

}  // namespace
}  // namespace vorlan::e2e
