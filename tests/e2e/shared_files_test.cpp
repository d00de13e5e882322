// The shared data files as several nodes see them: enrolment by two doors at once, a user file
// locked by another program, data files found along PATH, and the menu that fits the game file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "door_fixture.h"

namespace vorlan::e2e {
namespace {

namespace fs = std::filesystem;

// The records as they lie on disk, read and written here by their offsets so that the test does
// not lean on the door's own codec.
constexpr std::size_t kUserRecord = 358;
constexpr std::size_t kGameRecord = 676;
// The slots take 4 bytes each from offset 52 and end at 52 + 4 * 75 = 352. Three 2-byte numbers
// follow, which closes the user record at 358.
constexpr std::size_t kSlots = 75;

// A length byte comes first, then the characters: "12/20/26" at 0 puts 8 in byte 0 and the text in
// bytes 1 to 8. Nothing is cut to size, so the text must fit its field; the bytes behind it keep
// the zeros of the fresh record.
void PutText(std::string& rec, std::size_t at, std::string_view text) {
  rec[at] = static_cast<char>(text.size());
  std::copy(text.begin(), text.end(), rec.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

// The lowest byte goes first: 354 is 0x162, so two bytes hold 0x62 and 0x01.
void PutInt(std::string& rec, std::size_t at, std::uint32_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i)
    rec[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The length byte is read as unsigned, so that values above 127 do not turn negative, and is
// limited to the field's capacity so that a damaged length cannot pull in the next field.
std::string Text(const std::string& rec, std::size_t at, std::size_t capacity) {
  const std::size_t len = std::min<std::size_t>(static_cast<unsigned char>(rec[at]), capacity);
  return rec.substr(at + 1, len);
}

// Two-byte values are sign-extended, so 0xFFFF reads as -1 and not 65535. Any width other than 2
// is returned as a 32-bit value.
std::int32_t Int(const std::string& rec, std::size_t at, std::size_t bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(rec[at + i])) << (8 * i);
  }
  return bytes == 2 ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v);
}

// ReadUsers fills slots with the whole table, unused entries included, while games is the count
// stored in the record. The two can therefore be checked separately.
struct StoredUser {
  std::string date;
  int day = 0;
  std::string name;
  std::vector<std::int32_t> slots;
  int games = 0;
  int wins = 0;
  int points = 0;
};

// Wins and points stay zero. Pass at most 75 games: the count is taken from the list's size, but
// the table holds no more than that.
std::string UserBytes(const std::string& name, const std::string& date, int day,
                      const std::vector<std::int32_t>& games = {}) {
  std::string rec(kUserRecord, '\0');
  PutText(rec, 0, date);
  PutInt(rec, 9, static_cast<std::uint32_t>(day), 2);
  PutText(rec, 11, name);
  for (std::size_t i = 0; i < kSlots; ++i) {
    // An unused slot is -1, because 0 refers to the first game of the file. With {0} the table is
    // 0 followed by 74 times -1, and the count is 1.
    const std::int32_t slot = i < games.size() ? games[i] : -1;
    PutInt(rec, 52 + 4 * i, static_cast<std::uint32_t>(slot), 4);
  }
  PutInt(rec, 352, static_cast<std::uint32_t>(games.size()), 2);
  return rec;
}

// The names are 41 bytes apart, a length byte and 40 characters. An empty second name makes the
// game open to a challenger; otherwise the text field that is filled, for_two or for_one, decides
// whose turn the menu shows.
std::string GameBytes(const std::string& one, const std::string& two, const std::string& for_two,
                      const std::string& for_one) {
  std::string rec(kGameRecord, '\0');
  PutText(rec, 0, one);
  PutText(rec, 41, two);
  PutText(rec, 82, "12/20/26");
  // Day 354 of the year is the 12/20/26 written above, and the two should be changed together.
  PutInt(rec, 100, 354, 2);
  PutInt(rec, 108, 1, 2);
  PutText(rec, 112, for_two);
  PutText(rec, 394, for_one);
  return rec;
}

std::vector<StoredUser> ReadUsers(const fs::path& path) {
  const std::string file = ReadFile(path);
  EXPECT_EQ(file.size() % kUserRecord, 0u) << "a partial record in " << path;
  std::vector<StoredUser> users;
  // A partial record at the end fails the check above but is not decoded, so the loop never reads
  // past the file.
  for (std::size_t at = 0; at + kUserRecord <= file.size(); at += kUserRecord) {
    const std::string rec = file.substr(at, kUserRecord);
    StoredUser u;
    u.date = Text(rec, 0, 8);
    u.day = Int(rec, 9, 2);
    u.name = Text(rec, 11, 40);
    for (std::size_t i = 0; i < kSlots; ++i) u.slots.push_back(Int(rec, 52 + 4 * i, 4));
    u.games = Int(rec, 352, 2);
    u.wins = Int(rec, 354, 2);
    u.points = Int(rec, 356, 2);
    users.push_back(u);
  }
  return users;
}

// A caller enrolled on the test's date (12/22/26, day 356) with nothing yet.
void ExpectNewlyEnrolled(const StoredUser& u) {
  EXPECT_EQ(u.date, "12/22/26") << u.name;
  EXPECT_EQ(u.day, 356) << u.name;
  EXPECT_EQ(u.slots, std::vector<std::int32_t>(kSlots, -1)) << u.name;
  EXPECT_EQ(u.games, 0) << u.name;
  EXPECT_EQ(u.wins, 0) << u.name;
  EXPECT_EQ(u.points, 0) << u.name;
}

// The tests create their DoorProcess objects themselves, which lets two doors run on one
// installation. Being locals, those objects are gone before inst is destroyed.
class SharedFiles : public ::testing::Test {
 protected:
  SharedFiles() { inst.WriteConfig(); }
  fs::path Users() const { return inst.Dir() / "vorluser.dat"; }
  // Ann calls on node 2 and Bob on node 3 at the same moment; both quit at
  // the menu.
  void AnnAndBobCallAtOnce() {
    inst.WriteDropFile(Caller("Ann", "Lee"), "DORINFO2.DEF");
    inst.WriteDropFile(Caller("Bob", "Smith"), "DORINFO3.DEF");
    // Both doors are started before either is waited for, so that their enrolments can overlap.
    // The node word chooses the drop file: 2NODE goes with DORINFO2.DEF and 3NODE with
    // DORINFO3.DEF.
    DoorProcess two(inst, Node("2NODE"));
    DoorProcess three(inst, Node("3NODE"));
    ASSERT_TRUE(two.WaitForText("[Q]uit", 10s));
    ASSERT_TRUE(three.WaitForText("[Q]uit", 10s));
    two.Type("Q");
    three.Type("Q");
    EXPECT_EQ(two.WaitForExit(), 0);
    EXPECT_EQ(three.WaitForExit(), 0);
  }
  Installation inst;
};

TEST_F(SharedFiles, TwoNodesStartedAtOnceBothEnrolAndEveryRecordStaysIntact) {
  // Carol's record has a game in it, so a changed or shifted byte shows when the record is
  // compared whole afterwards.
  const std::string carol = UserBytes("CAROL KING", "12/20/26", 354, {0});
  inst.WriteFile("vorluser.dat", carol);

  AnnAndBobCallAtOnce();

  const std::string file = ReadFile(Users());
  ASSERT_EQ(file.size(), 3 * kUserRecord);
  EXPECT_EQ(file.substr(0, kUserRecord), carol);
  const std::vector<StoredUser> users = ReadUsers(Users());
  std::vector<std::string> names = {users[1].name, users[2].name};
  // Which door enrols first is left to chance, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ANN LEE", "BOB SMITH"}));
  ExpectNewlyEnrolled(users[1]);
  ExpectNewlyEnrolled(users[2]);
}

// The first two callers of a new installation: neither may create the user
// file over the other's record, nor write his own over it at position 0.
TEST_F(SharedFiles, TwoNodesEnrollingIntoANewDataDirectoryKeepBothRecords) {
  AnnAndBobCallAtOnce();

  const std::vector<StoredUser> users = ReadUsers(Users());
  ASSERT_EQ(users.size(), 2u);
  std::vector<std::string> names = {users[0].name, users[1].name};
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ANN LEE", "BOB SMITH"}));
}

// A classic whole-file record lock, as another program on the board would take it: the open
// descriptor that holds it, or -1.
int LockAsAnotherProgram(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR);
  // The zeroed start and length stand for the whole file, since a length of 0 reaches to its end
  // however far it grows.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_SETLK does not wait: a lock held elsewhere fails at once and gives -1. A failed open skips
  // the call and returns its own -1 below.
  if (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) != 0) {
    ::close(fd);
    return -1;
  }
  // Such a lock belongs to the process and is dropped when that process closes any descriptor of
  // the file. While it is held, a test must not read the file itself, not even through ReadFile.
  return fd;
}

TEST_F(SharedFiles, AUserFileLockedByAnotherProgramEndsTheCallAfterNineWaits) {
  inst.WriteDropFile(Caller("Ann", "Lee"), "DORINFO2.DEF");
  inst.WriteFile("vorluser.dat", UserBytes("CAROL KING", "12/01/26", 335));
  // Read before the lock is taken, because closing the file after reading would release it.
  const std::string before = ReadFile(Users());

  const int fd = LockAsAnotherProgram(Users());
  ASSERT_GE(fd, 0) << std::strerror(errno);

  DoorProcess door(inst, Node("2NODE"));
  const auto code = door.WaitForExit(15s);
  ::close(fd);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Count(door.RawOutput(), "Waiting to access file 33\r\n"), 9u);
  // The same count without the number shows that no wait was reported with a number other than 33.
  EXPECT_EQ(Count(door.RawOutput(), "Waiting to access file"), 9u);
  EXPECT_EQ(door.RawOutput().find("[Q]uit"), std::string::npos);
  EXPECT_EQ(ReadFile(Users()), before);
}

TEST_F(SharedFiles, ALockFreedWhileTheDoorWaitsIsTakenAndTheCallGoesOn) {
  inst.WriteDropFile(Caller("Ann", "Lee"), "DORINFO2.DEF");
  inst.WriteFile("vorluser.dat", UserBytes("CAROL KING", "12/20/26", 354));

  const int fd = LockAsAnotherProgram(Users());
  ASSERT_GE(fd, 0) << std::strerror(errno);

  DoorProcess door(inst, Node("2NODE"));
  // The lock is released only after the door has reported a wait, which proves that it met the
  // lock at all.
  ASSERT_TRUE(door.WaitForText("Waiting to access file 33", 10s));
  ::close(fd);  // the other program lets go during the door's first wait
  ASSERT_TRUE(door.WaitForText("[Q]uit", 10s));
  // One more report is allowed, as the door may try again just before the lock is gone.
  EXPECT_LE(Count(door.RawOutput(), "Waiting to access file"), 2u);
  door.Type("Q");
  EXPECT_EQ(door.WaitForExit(10s), 0);
  EXPECT_EQ(ReadUsers(Users()).size(), 2u);
}

TEST_F(SharedFiles, DataFilesFoundAlongPathAreTheOnesReadAndWrittenBack) {
  inst.WriteDropFile(Caller("Ann", "Lee"));
  fs::create_directory(inst.Dir() / "data");
  inst.WriteFile("data/vorluser.dat", UserBytes("CAROL KING", "12/20/26", 354));
  inst.WriteFile("data/vorlstat.dat", GameBytes("CAROL KING", "", "WORD", ""));

  DoorOptions options = StillClock();
  const char* path = std::getenv("PATH");
  // The data directory goes in front of the existing PATH, so the door's files are found there
  // first and the system's programs stay reachable.
  options.env = {{"PATH", (inst.Dir() / "data").string() + ":" + (path ? path : "/usr/bin")}};
  DoorProcess door(inst, options);
  ASSERT_TRUE(door.WaitForText("[C]hallenge", 10s));  // CAROL's open game, from data/
  door.Type("Q");
  EXPECT_EQ(door.WaitForExit(), 0);

  // The door must not leave fresh copies in its own directory beside the files it found.
  EXPECT_FALSE(fs::exists(inst.Dir() / "vorluser.dat"));
  EXPECT_FALSE(fs::exists(inst.Dir() / "vorlstat.dat"));
  const std::vector<StoredUser> users = ReadUsers(inst.Dir() / "data" / "vorluser.dat");
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].name, "CAROL KING");
  EXPECT_EQ(users[1].name, "ANN LEE");
  ExpectNewlyEnrolled(users[1]);
}

struct MenuCase {
  const char* name;
  std::vector<std::string> games;   // the game file
  std::vector<std::int32_t> slots;  // ANN LEE's games; none: a new caller
  std::vector<std::string> rows;    // from row 8 on
};
// gtest finds this function by the argument's type and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuFitsTheGameFile : public SharedFiles, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuFitsTheGameFile, AndTheCallersRecordIsWrittenBackAfterHisChoice) {
  const MenuCase& c = GetParam();
  inst.WriteDropFile(Caller("Ann", "Lee"));
  std::string games;
  // The records are joined in order, so a game's place in the list is the number that slots uses
  // for it.
  for (const auto& g : c.games) games += g;
  inst.WriteFile("vorlstat.dat", games);
  if (!c.slots.empty())
    inst.WriteFile("vorluser.dat", UserBytes("ANN LEE", "12/20/26", 354, c.slots));

  DoorProcess door(inst, StillClock());
  ASSERT_TRUE(door.WaitForText("[Q]uit", 10s));
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    const int row = kMenuFirstRow + static_cast<int>(i);
    // Only the start of the row is compared, so whatever the screen holds behind the expected text
    // does not matter.
    EXPECT_EQ(door.Row(row).substr(0, c.rows[i].size()), c.rows[i]) << "row " << row;
  }
  door.Type("Q");
  EXPECT_EQ(door.WaitForExit(), 0);

  const std::vector<StoredUser> users = ReadUsers(Users());
  // One record in either case: a new caller is added to an absent file, and a known one is updated
  // in place and not appended again.
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].name, "ANN LEE");
  // A known caller's record went in with 12/20/26 and day 354, so today's date proves that it was
  // written back.
  EXPECT_EQ(users[0].date, "12/22/26");
  EXPECT_EQ(users[0].day, 356);
  EXPECT_EQ(users[0].games, static_cast<int>(c.slots.size()));
  for (std::size_t i = 0; i < c.slots.size(); ++i) EXPECT_EQ(users[0].slots[i], c.slots[i]);
}

// No name generator is passed, so gtest numbers the cases; their names contain spaces, which a
// test name may not. The last two cases differ only in which text field holds WORD, and that alone
// turns Ann's menu from playing to waiting.
INSTANTIATE_TEST_SUITE_P(
    Games, MenuFitsTheGameFile,
    ::testing::Values(
        MenuCase{"a new caller and an open game",
                 {GameBytes("BOB SMITH", "", "WORD", "")},
                 {},
                 {"Would you like to [C]hallenge a user, [S]tart a new game, [P]lay against the ",
                  "computer, [E]xamine scores, get [H]elp, or [Q]uit"}},
        MenuCase{"the callers turn",
                 {GameBytes("BOB SMITH", "ANN LEE", "WORD", "")},
                 {0},
                 {"Would you like to P[L]ay game(s) you're involved in, [S]tart a new game, ",
                  "[P]lay against the computer, [E]xamine scores, get [H]elp, or [Q]uit"}},
        MenuCase{"the other players turn",
                 {GameBytes("BOB SMITH", "ANN LEE", "", "WORD")},
                 {0},
                 {"It is not your turn yet in game(s) you're involved in",
                  "Would you like to [S]tart a new game, [P]lay against the computer, [E]xamine ",
                  "scores, [H]elp, or [Q]uit"}}));

}  // namespace
}  // namespace vorlan::e2e
