// A bulletin that cannot be written is reported on the local screen and the
// call goes on; the old bulletin stays as it was.
#include "bulletins/bulletin_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bulletins/top_ten.h"
#include "bulletins/your_games.h"
#include "platform/program_end.h"
#include "support/file_size_limit.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

namespace fs = std::filesystem;

struct Writer {
  const char* file;
  std::function<void(call::CallState&)> write;
};

class BulletinFailureTest : public ResultsTest {
 protected:
  // Game 0 is between ANNE and BOB, and each user's only slot points at it, so all the writers
  // have a game and users to draw from.
  BulletinFailureTest() {
    data::GameRecord g;
    g.PlayerOne = "ANNE";
    g.PlayerTwo = "BOB";
    WriteGames({g});
    WriteUsers({User("ANNE", 4, 1, {0}), User("BOB", 2, 0, {0})});
  }
  const std::vector<Writer> writers = {
      {"TOPTEN.BUL", [](call::CallState& c) { bulletins::WriteTopTen(c); }},
      {"vorlan.sco",
       [](call::CallState& c) {
         // The game file is opened anew on each run, since this writer takes an open record file
         // where the other two take only the call state.
         platform::RecordFile games =
             platform::RecordFile::Open("vorlstat.dat", data::kGameRecordSize);
         bulletins::WriteScoreBoard(c, games);
       }},
      {"ANNE.SCO",
       [](call::CallState& c) {
         EXPECT_TRUE(bulletins::WriteYourGames(c, User("ANNE", 4, 1, {0})));
       }},
  };
  // Runs the writer; the call must go on with one line on the local screen only.
  void ExpectReported(const Writer& w, const std::string& why) {
    // The exact comparison below needs an empty console: the tests call this in a loop, and an
    // earlier writer's line would still be there.
    t.console.output.clear();
    EXPECT_NO_THROW(w.write(cs)) << w.file;
    EXPECT_EQ(t.console.output, "Could not write " + std::string(w.file) + ": " + why + "\r\n");
    EXPECT_EQ(t.port.sent, "");
    // The errors behind both reasons used here, EISDIR and EFBIG, are ones no wait clears, so the
    // loop breaks on the first attempt, which has no wait of its own.
    EXPECT_TRUE(t.clock.delays.empty()) << w.file << ": no wait clears this";
  }
};

TEST_F(BulletinFailureTest, ADirectoryOfTheBulletinsNameIsReported) {
  for (const Writer& w : writers) {
    fs::create_directory(w.file);
    ExpectReported(w, "Is a directory");
    EXPECT_TRUE(fs::is_directory(w.file));
  }
}

TEST_F(BulletinFailureTest, AFullDiskLeavesTheOldBulletinWhole) {
  for (const Writer& w : writers) {
    dir.Write(w.file, "old bulletin");
    {
      // The limit object lives only in this block, so it is gone before the old text is read back
      // and the next writer's turn begins.
      FileSizeLimit limit(100);  // less than any of the bulletins
      ExpectReported(w, "File too large");
    }
    EXPECT_EQ(dir.Read(w.file), "old bulletin");
    // The three entries are the user file, the game file and the old bulletin. Removing the
    // bulletin at the end of each turn keeps that count right for the next.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator{}), 3)
        << "a temporary file left behind";
    fs::remove(w.file);
  }
}

TEST_F(BulletinFailureTest, AMissingDirectoryIsWaitedForThenReported) {
  t.console.output.clear();
  EXPECT_FALSE(bulletins::WriteBulletin(cs, "sub/x.bul", ""));
  // ENOENT may clear with time, so all ten attempts are made; each but the first is followed by
  // 500 ms, which gives nine waits.
  EXPECT_EQ(t.clock.delays, std::vector<int>(9, 500));
  EXPECT_EQ(t.console.output, "Could not write sub/x.bul: No such file or directory\r\n");
}

TEST_F(BulletinFailureTest, ARecordFileErrorWhileWritingStillEndsTheCall) {
  dir.Write("ANNE.SCO", "old");
  // The file has to go first, as a directory cannot be created over it. The error then comes from
  // the game records and not from the bulletin, so it leaves as ProgramEnd instead of becoming a
  // line on the local screen.
  std::filesystem::remove("vorlstat.dat");
  std::filesystem::create_directory("vorlstat.dat");  // a game file that cannot be read
  try {
    bulletins::WriteYourGames(cs, User("ANNE", 4, 1, {0}));
    FAIL() << "no run-time error";
  } catch (const platform::ProgramEnd& e) {
    EXPECT_NE(e.Code, 0);
  }
  EXPECT_EQ(dir.Read("ANNE.SCO"), "old");
}

}  // namespace
}  // namespace vorlan::testing
