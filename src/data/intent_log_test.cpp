#include "data/intent_log.h"

#include <gtest/gtest.h>

#include <string>

#include "data/game_record.h"
#include "data/shared_record_file.h"
#include "data/user_record.h"
#include "platform/files.h"
#include "platform/whole_file.h"
#include "support/fakes.h"

namespace vorlan::data {
namespace {

using platform::RecordFile;
using testing::TempDir;

class IntentLogTest : public ::testing::Test {
 protected:
  IntentLogTest() {
    dir.Write(kGameFileName, std::string(3 * kGameRecordSize, 'g'));
    dir.Write(kUserFileName, std::string(4 * kUserRecordSize, 'u'));
  }

  // A change over both files: a game record moved down and the file cut, a user record
  // rewritten, a text replaced. Without `commit` only its record is put in place, as a door
  // killed right after would leave it; answers the record.
  std::string Change(RecordFile& games, RecordFile& users, bool commit) {
    IntentLog change(games, users);
    const std::string moved(kGameRecordSize, 'M');
    change.WriteAt(games, static_cast<int64_t>(kGameRecordSize),
                   reinterpret_cast<const uint8_t*>(moved.data()), moved.size());
    change.CutAt(games, static_cast<int64_t>(2 * kGameRecordSize));
    const std::string user(kUserRecordSize, 'U');
    change.WriteAt(users, static_cast<int64_t>(3 * kUserRecordSize),
                   reinterpret_cast<const uint8_t*>(user.data()), user.size());
    change.ReplaceText("winners.bul", "row\r\n");
    if (commit) {
      change.Commit();
      return {};
    }
    change.Prepare();
    return dir.Read(kIntentFileName);
  }

  void ExpectChanged() const {
    EXPECT_EQ(dir.Read(kGameFileName),
              std::string(kGameRecordSize, 'g') + std::string(kGameRecordSize, 'M'));
    EXPECT_EQ(dir.Read(kUserFileName),
              std::string(3 * kUserRecordSize, 'u') + std::string(kUserRecordSize, 'U'));
    EXPECT_EQ(dir.Read("winners.bul"), "row\r\n");
    EXPECT_FALSE(dir.Exists(kIntentFileName));
  }

  // The record of the change, made on copies of the files.
  std::string LeftRecord() {
    const std::string games = dir.Read(kGameFileName);
    const std::string users = dir.Read(kUserFileName);
    const std::string winners = dir.Read("winners.bul");
    dir.Write(kGameFileName, std::string(3 * kGameRecordSize, 'g'));
    dir.Write(kUserFileName, std::string(4 * kUserRecordSize, 'u'));
    std::string record;
    {
      RecordFile g = RecordFile::Open(kGameFileName, kGameRecordSize);
      RecordFile u = RecordFile::Open(kUserFileName, kUserRecordSize);
      record = Change(g, u, false);
    }
    dir.Write(kGameFileName, games);
    dir.Write(kUserFileName, users);
    dir.Write("winners.bul", winners);
    return record;
  }

  TempDir dir;
  testing::FakeClock clock;
  FileWaits waits{clock, {}};
};

TEST_F(IntentLogTest, CommitMakesTheWholeChangeAndRemovesItsRecord) {
  RecordFile games = RecordFile::Open(kGameFileName, kGameRecordSize);
  RecordFile users = RecordFile::Open(kUserFileName, kUserRecordSize);
  Change(games, users, true);
  ExpectChanged();
}

// A record left by a door killed after writing it, with none, part or all of the change made,
// is carried out by the next bracket on either file (with locking, the user file's bracket giving
// its lock up for the game file's); doing it again over a finished change does no harm.
TEST_F(IntentLogTest, ALeftRecordIsCompletedByTheNextBracketOnEitherFile) {
  for (const bool by_user_file : {false, true}) {
    for (const int made : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(by_user_file) + " " + std::to_string(made));
      dir.Write(kGameFileName, std::string(3 * kGameRecordSize, 'g'));
      dir.Write(kUserFileName, std::string(4 * kUserRecordSize, 'u'));
      dir.Write("winners.bul", "old\r\n");
      std::string record;
      {
        RecordFile games = RecordFile::Open(kGameFileName, kGameRecordSize);
        RecordFile users = RecordFile::Open(kUserFileName, kUserRecordSize);
        record = Change(games, users, made == 2);
      }
      if (made == 1) {  // the game file's part only
        dir.Write(kGameFileName,
                  std::string(kGameRecordSize, 'g') + std::string(kGameRecordSize, 'M'));
      }
      ASSERT_TRUE(platform::WriteFileWhole(kIntentFileName, made == 2 ? LeftRecord() : record));
      {
        const char* name = by_user_file ? kUserFileName : kGameFileName;
        const std::size_t size = by_user_file ? kUserRecordSize : kGameRecordSize;
        SharedRecordFile bracket(waits, true, RecordFile::Open(name, size));
        EXPECT_TRUE(bracket.Locked());
      }
      ExpectChanged();
    }
  }
}

// A record that is not whole was never one this door wrote: it goes, and nothing is applied.
TEST_F(IntentLogTest, ARecordThatIsNotWholeIsRemovedUnapplied) {
  std::string record;
  {
    RecordFile games = RecordFile::Open(kGameFileName, kGameRecordSize);
    RecordFile users = RecordFile::Open(kUserFileName, kUserRecordSize);
    record = Change(games, users, false);
  }
  const std::string games_before = dir.Read(kGameFileName);
  ASSERT_FALSE(record.empty());
  for (const std::string& torn :
       {record.substr(0, record.size() / 2), record.substr(0, record.size() - 1),
        std::string("VORLINT1"), std::string()}) {
    dir.Write(kIntentFileName, torn);
    SharedRecordFile bracket(waits, false, RecordFile::Open(kGameFileName, kGameRecordSize));
    EXPECT_FALSE(dir.Exists(kIntentFileName));
    EXPECT_EQ(dir.Read(kGameFileName), games_before);
  }
}

}  // namespace
}  // namespace vorlan::data
