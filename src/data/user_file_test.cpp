// Finding and enrolling the caller, writing his record back, and his counter file.
#include "data/user_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/door_file_names.h"
#include "data/user_record.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"
#include "support/fakes.h"
#include "support/record_bytes.h"

namespace vorlan::data {
namespace {

using testing::Bytes;
using testing::TempDir;

// Runs enrolment and write-back against a real user file in a temporary directory, with a fake
// clock. The fixture encodes records to bytes, calls FindOrEnrolUser or WriteUserRecord on one
// shared CallRecords, then decodes the file and compares it with the state in memory. Table-driven
// suites cover day changes, records that moved, and the file names made from callers' names. Tests
// open this bare name directly as well as through `dir`, so they rely on the temporary directory
// being the current one.
constexpr char kUsers[] = "vorluser.dat";

// Day 335 fits the default date: 334 days precede December without a leap day, plus 1. Passing
// another date leaves 335 in place, so an expected record for today must set LastCallDay itself.
UserRecord User(const std::string& name, const std::string& date = "12/01/26") {
  UserRecord u;
  u.UserName = name;
  u.LastCallDate = date;
  u.LastCallDay = 335;
  return u;
}

// A clock whose next delay runs `then` once: what another node does while
// this one waits half a second for the lock.
class NodeClock : public testing::FakeClock {
 public:
  void Delay(int ms) override {
    FakeClock::Delay(ms);
    // The exchange empties `then` before the callback runs, so a callback that delays again cannot
    // re-enter itself, and later retries only advance the fake clock.
    if (then) std::exchange(then, nullptr)();
  }
  std::function<void()> then;
};

class UserFileTest : public ::testing::Test {
 protected:
  // Today is fixed at day 334 + 22 = 356, so results do not depend on the real date.
  UserFileTest() { cs.Today = {"12/22/26", 356}; }
  void WriteUsers(const std::vector<UserRecord>& users) { dir.Write(kUsers, Bytes(users)); }
  std::vector<UserRecord> ReadUsers() const {
    const std::string s = dir.Read(kUsers);
    EXPECT_EQ(s.size() % kUserRecordSize, 0u) << "a partial record in the user file";
    std::vector<UserRecord> users;
    // Only whole records are decoded: in a file of 458 bytes the record at 0 fits, but 358 + 358 =
    // 716 does not, so the loop ends after one.
    for (std::size_t at = 0; at + kUserRecordSize <= s.size(); at += kUserRecordSize) {
      users.push_back(DecodeUserRecord(reinterpret_cast<const uint8_t*>(s.data() + at)));
    }
    return users;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& u : ReadUsers()) names.push_back(u.UserName);
    return names;
  }

  TempDir dir;
  NodeClock clock;
  // Must stay below `clock`: members are built in order of declaration, and this one is built from
  // it.
  CallRecords cs{clock};
};

TEST_F(UserFileTest, WithNoUserFileTheCallerIsTheFirstRecordOfANewOne) {
  cs.UserRecordNumber = 5;  // whatever it was, enrolment starts from 0
  FindOrEnrolUser(cs, "ANN LEE");
  UserRecord expected = User("ANN LEE", "12/22/26");
  // User() stored 335; a new record has to carry today's day number along with today's date.
  expected.LastCallDay = 356;
  EXPECT_EQ(cs.CurrentUser, expected);
  EXPECT_EQ(cs.UserRecordNumber, 0);
  EXPECT_EQ(cs.PreviousCallDate, "");
  EXPECT_EQ(cs.CallerFileName, "ANNLEE");
  EXPECT_EQ(ReadUsers(), std::vector<UserRecord>{expected});
}

TEST_F(UserFileTest, AnEmptyUserFileGetsTheCallerAtPositionZeroAndLaterWritesKeepIt) {
  dir.Write(kUsers, "");
  FindOrEnrolUser(cs, "ANN LEE");
  EXPECT_EQ(cs.UserRecordNumber, 0);
  cs.CurrentUser.TotalPoints = 12;
  WriteUserRecord(cs);
  // The second write would add a record if the first had lost the caller's place, so the size of 1
  // below covers both.
  WriteUserRecord(cs);
  ASSERT_EQ(ReadUsers().size(), 1u);
  EXPECT_EQ(ReadUsers()[0].TotalPoints, 12);
}

TEST_F(UserFileTest, ANameThatDiffersOnlyInCaseIsANewUser) {
  // The key is compared byte for byte: one record differs in case, the other by a trailing blank
  // (8 characters against 7). Neither matches, so the caller lands at position 2.
  WriteUsers({User("Ann Lee"), User("ANN LEE ")});
  FindOrEnrolUser(cs, "ANN LEE");
  EXPECT_EQ(cs.UserRecordNumber, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ann Lee", "ANN LEE ", "ANN LEE"}));
}

TEST_F(UserFileTest, AReturningCallerIsReadAndHisNewDateStaysInMemoryUntilWritten) {
  UserRecord ann = User("ANN LEE", "12/20/26");
  ann.GameSlots[0] = 4;
  ann.GameCount = 1;
  ann.Wins = 3;
  ann.TotalPoints = 250;
  // The target stands between two decoys: a longer name that begins with the caller's, and a later
  // duplicate of the same name. Position 2 shows that the whole name is compared and the first
  // match wins.
  WriteUsers({User("BOB"), User("ANN LEE-SMITH"), ann, User("ANN LEE")});
  const std::string before = dir.Read(kUsers);

  FindOrEnrolUser(cs, "ANN LEE");
  EXPECT_EQ(cs.UserRecordNumber, 2);
  EXPECT_EQ(cs.PreviousCallDate, "12/20/26");
  UserRecord now = ann;
  now.LastCallDate = "12/22/26";
  now.LastCallDay = 356;
  EXPECT_EQ(cs.CurrentUser, now);
  // Comparing the raw bytes shows that the look-up alone changed nothing on disk, not even the
  // date.
  EXPECT_EQ(dir.Read(kUsers), before);

  WriteUserRecord(cs);
  EXPECT_EQ(ReadUsers()[2], now);
  EXPECT_EQ(ReadUsers().size(), 4u);
}

TEST_F(UserFileTest, APartialRecordAtTheEndIsNotAUserAndTheNewCallerReplacesIt) {
  // The file is 358 + 100 = 458 bytes, which holds one whole record. The new one therefore starts
  // at offset 358, over the stray bytes, and the file ends at 716.
  dir.Write(kUsers, Bytes({User("BOB")}) + std::string(100, 'x'));
  FindOrEnrolUser(cs, "ANN LEE");
  EXPECT_EQ(cs.UserRecordNumber, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"BOB", "ANN LEE"}));
}

struct DailyReset {
  const char* name;
  const char* last_call;  // nullptr: a new caller
  const char* counter;    // the counter file as it lies in the directory
  bool kept;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name when a case fails,
// instead of the struct's bytes.
void PrintTo(const DailyReset& c, std::ostream* os) {
  *os << c.name;
}

class DailyResetTest : public UserFileTest, public ::testing::WithParamInterface<DailyReset> {};

TEST_P(DailyResetTest, TheCounterFileGoesAtTheFirstCallOfADay) {
  const DailyReset& c = GetParam();
  // Without a last call no user file is made, so the caller goes through enrolment rather than the
  // look-up.
  if (c.last_call != nullptr) WriteUsers({User("ANN LEE", c.last_call)});
  dir.Write(c.counter, "1");
  dir.Write("BOBBY", "1");  // someone else's counter is never touched
  FindOrEnrolUser(cs, "ANN LEE");
  EXPECT_EQ(dir.Exists(c.counter), c.kept);
  EXPECT_TRUE(dir.Exists("BOBBY"));
}

// Stored records here all have day 335, so only the date string separates the rows. The one from a
// year ago shares month and day with today and must still count as another day.
INSTANTIATE_TEST_SUITE_P(
    Calls, DailyResetTest,
    ::testing::Values(DailyReset{"second call today", "12/22/26", "ANNLEE", true},
                      DailyReset{"first call today", "12/21/26", "ANNLEE", false},
                      DailyReset{"same day a year ago", "12/22/25", "ANNLEE", false},
                      DailyReset{"new caller", nullptr, "ANNLEE", false},
                      // Only the exact name is the counter file: on Linux a file
                      // differing in case is someone else's.
                      DailyReset{"file named in lower case", "12/21/26", "annlee", true}));

TEST_F(UserFileTest, ALargerFileWithTheCountersNameIsNeverDeleted) {
  // Yesterday's date puts the call on the path that removes a counter file; only the content of
  // the file can save it.
  WriteUsers({User("ANN LEE", "12/21/26")});
  const std::string program(4096, 'x');
  dir.Write("ANNLEE", program);
  FindOrEnrolUser(cs, "ANN LEE");
  EXPECT_EQ(dir.Read("ANNLEE"), program);
}

TEST_F(UserFileTest, ARecordAppendedByAnotherNodeWhileWeWaitIsNotOverwritten) {
  WriteUsers({User("BOB")});
  cs.LockingOn = true;
  // A second handle plays the other node, so the test needs locks that conflict between two
  // handles of one process.
  platform::RecordFile other = platform::RecordFile::Open(kUsers, kUserRecordSize);
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, kUserRecordSize),
            platform::LockResult::Granted);
  // Runs inside our first delay. Before it the file holds one record, so a position worked out
  // before the wait would be 1 and would hit CAROL; the expected 2 requires the end of the file to
  // be taken once the lock is held.
  clock.then = [&] {  // the other node enrols CAROL and lets go
    other.Seek(1);
    other.Write(EncodeUserRecord(User("CAROL")).data());
    platform::UnlockRegion(other.Handle(), 0, kUserRecordSize);
  };
  FindOrEnrolUser(cs, "ANN LEE");
  EXPECT_EQ(cs.UserRecordNumber, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"BOB", "CAROL", "ANN LEE"}));
}

TEST_F(UserFileTest, ALockNeverGrantedEndsTheCallWithNothingWritten) {
  WriteUsers({User("BOB")});
  dir.Write("ANNLEE", "1");
  cs.LockingOn = true;
  platform::RecordFile other = platform::RecordFile::Open(kUsers, kUserRecordSize);
  // The region reaches over any offset these tests use, so whichever part is asked for is refused.
  // `then` stays unset, so waiting never frees it.
  ASSERT_EQ(platform::LockRegion(other.Handle(), 0, 0x7fffffff), platform::LockResult::Granted);
  EXPECT_THROW(FindOrEnrolUser(cs, "ANN LEE"), platform::ProgramEnd);
  EXPECT_EQ(Names(), std::vector<std::string>{"BOB"});
  // A new caller's counter file is normally removed; its survival shows that the call ended before
  // that step.
  EXPECT_TRUE(dir.Exists("ANNLEE"));
  EXPECT_THROW(WriteUserRecord(cs), platform::ProgramEnd);
  EXPECT_EQ(Names(), std::vector<std::string>{"BOB"});
}

// Another node's purge may move or remove records between the look-up and a
// write-back; the record is found again by name so that no one else's is hit.
struct WriteBack {
  const char* name;
  std::vector<std::string> file;  // names in the file at the time of writing
  int32_t number;                 // UserRecordNumber from the look-up
  std::vector<std::string> after;
  // UserRecordNumber expected after the write, which must follow the record to its new place.
  int32_t found_at;
};
void PrintTo(const WriteBack& c, std::ostream* os) {
  *os << c.name;
}

class WriteBackTest : public UserFileTest, public ::testing::WithParamInterface<WriteBack> {};

TEST_P(WriteBackTest, WritesTheCallersRecordWhereverItIsNow) {
  const WriteBack& c = GetParam();
  std::vector<UserRecord> users;
  for (const auto& n : c.file) users.push_back(User(n));
  WriteUsers(users);
  cs.CurrentUser = User("ANN LEE", "12/22/26");
  cs.CurrentUser.TotalPoints = 77;
  // Set by hand instead of by a look-up, so it can be stale in the way each row describes.
  cs.UserRecordNumber = c.number;

  WriteUserRecord(cs);
  EXPECT_EQ(cs.UserRecordNumber, c.found_at);
  EXPECT_EQ(Names(), c.after);
  // The other records keep their default of 0, so a write to the wrong position shows up even
  // where the list of names looks right.
  for (const auto& u : ReadUsers()) EXPECT_EQ(u.TotalPoints, u.UserName == "ANN LEE" ? 77 : 0);
}

// A stale number can point at someone else (1 is CAROL once ANN LEE has moved to 0) or past the
// end (2 in a file of two). When the name is gone the record is appended: after BOB and CAROL it
// gets position 2.
INSTANTIATE_TEST_SUITE_P(
    Moves, WriteBackTest,
    ::testing::Values(
        WriteBack{"in place", {"BOB", "ANN LEE", "CAROL"}, 1, {"BOB", "ANN LEE", "CAROL"}, 1},
        WriteBack{"moved down over the next", {"ANN LEE", "CAROL"}, 1, {"ANN LEE", "CAROL"}, 0},
        WriteBack{"moved down from the end", {"CAROL", "ANN LEE"}, 2, {"CAROL", "ANN LEE"}, 1},
        WriteBack{"purged: appended again", {"BOB", "CAROL"}, 1, {"BOB", "CAROL", "ANN LEE"}, 2},
        WriteBack{"the number is the count: appends", {"BOB"}, 1, {"BOB", "ANN LEE"}, 1}));

TEST_F(UserFileTest, WritingBackWithoutAUserFileIsARunTimeError) {
  cs.CurrentUser = User("ANN LEE");
  // Caught by hand rather than with EXPECT_THROW because the error code matters too.
  try {
    WriteUserRecord(cs);
    FAIL() << "the call went on";
  } catch (const platform::ProgramEnd& e) {
    EXPECT_EQ(e.Code, platform::kFileNotFound);
  }
  // The failed write must not leave a new, empty user file behind.
  EXPECT_FALSE(dir.Exists(kUsers));
}

TEST(CallerFileNameTest, KeepsLettersAndDigitsInEightDotThreeForm) {
  // Other characters are dropped first, then the first eight are the base and, beyond eight, the
  // last three of the whole are the extension. JOHNQPUBLICSMITH gives JOHNQPUB.ITH, and the nine
  // letters ABCDEFGHI give ABCDEFGH.GHI, with G and H used twice. Case is kept. A clash puts an
  // underscore over the first letter, and in the last row over the extension's first letter as
  // well.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"JOHN Q. PUBLIC-SMITH", "JOHNQPUB.ITH"},
      {"ANN LEE", "ANNLEE"},
      {"ABCDEFGHIJKL", "ABCDEFGH.JKL"},
      {"R2-D2 #7", "R2D27"},
      {"ABCD EFGH", "ABCDEFGH"},
      {"ABCDEFGHI", "ABCDEFGH.GHI"},
      {"J\x81RG M\x94LL", "JRGMLL"},  // CP437 letters are not ASCII letters
      {"--- ...", kNamelessCallerFileName},
      {"", kNamelessCallerFileName},
      // Names that would spell one of the door's own files.
      {"Vorl User Dat", "_orlUser.Dat"},
      {"VORLSTAT.DAT", "_ORLSTAT.DAT"},
      {"Dorinfo2 Def", "_orinfo2.Def"},
      {"CURR USER BBS", "_URRUSER.BBS"},
      {"LEFTFOOT ANS", "_EFTFOOT.ANS"},
      {"VORLANXY CFG", "_ORLANXY._FG"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(CallerFileNameFor(name), file) << name;
}

// A caller named like each file the door reads or writes, in either case, gets a counter file
// of another name.
TEST(CallerFileNameTest, NeverNamesADoorFile) {
  const std::vector<std::string> own = {
      "vorluser.dat", "vorlstat.dat", "vorlan.wrd",   "newword.dat",  "vorlan.cfg",
      "OTHER.CFG",    "DORINFO1.DEF", "DOOR.SYS",     "DOOR32.SYS",   "CURRUSER.BBS",
      "TOPTEN.BUL",   "winners.bul",  "vorlan.sco",   "vorlplyr.doc", "vorlan.log",
      "vorlan.jnl",   "noose.ans",    "leftfoot.ans", "rghthand.ans", "rightfot.ans"};
  for (const std::string& file : own) {
    std::string spaced = file;
    // A blank in place of the dot gives the file name the shape of a caller's name; both are
    // dropped when the name is made.
    std::replace(spaced.begin(), spaced.end(), '.', ' ');
    std::string upper = spaced;
    strings::UpperString(upper);
    std::string file_upper = file;
    strings::UpperString(file_upper);
    for (const std::string& name : {spaced, upper}) {
      std::string made = CallerFileNameFor(name);
      EXPECT_FALSE(IsDoorFileName(made)) << name << " gives " << made;
      // Compared in upper case, so a name that differs from the door's file only in case counts as
      // a clash, as it would on a file system that ignores case.
      strings::UpperString(made);
      EXPECT_NE(made, file_upper) << name;
    }
  }
}

// Only a regular file holding a count (digits and at most one line end) or nothing is a
// counter; a picture, a text, a link to a count and a directory are not.
TEST_F(UserFileTest, OnlyACountOrAnEmptyFileIsACounterFile) {
  // Length is bounded as well as content: 65 digits are refused although each is a digit. A blank
  // after the number or text after the line end also disqualifies the file.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"3", true},    {"12\r\n", true},  {"7\n", true},
      {"", true},     {"3\r\n4", false}, {"\x1b[0m\xdb\xdb", false},
      {"abc", false}, {"3 ", false},     {std::string(65, '1'), false},
  };
  for (const auto& [content, counter] : cases) {
    dir.Write("COUNT", content);
    EXPECT_EQ(IsCounterFile("COUNT"), counter) << "\"" << content << "\"";
  }
  dir.Write("REAL", "3");
  // The target holds a valid count, so being a link is the only reason left to refuse it.
  std::filesystem::create_symlink("REAL", "LINKED");
  EXPECT_FALSE(IsCounterFile("LINKED"));
  std::filesystem::create_directory("ADIR");
  EXPECT_FALSE(IsCounterFile("ADIR"));
  EXPECT_FALSE(IsCounterFile("MISSING"));
}

}  // namespace
}  // namespace vorlan::data
