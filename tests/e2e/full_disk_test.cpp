// A door on a full disk or with a bulletin it may not write: enrolling a caller, finishing a
// game and writing the bulletins. Whatever was on disk before stays whole.
//
// A full disk is simulated two ways: a cap on the size of the files the door writes (any user),
// and, where the test runs as root, a small tmpfs of its own mounted over the installation and
// filled to its last page, which answers ENOSPC as a real full disk does.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "door_fixture.h"
#include "support/record_bytes.h"

namespace vorlan::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kUserRecordSize = 358;
constexpr std::size_t kPointsAt = 356;
constexpr char kOldTopTen[] = "the top ten as it was\r\n";

data::UserRecord Caller(const std::string& name, int16_t points) {
  data::UserRecord u;
  u.LastCallDate = "12/20/26";
  u.LastCallDay = 354;
  u.UserName = name;
  u.TotalPoints = points;
  return u;
}

// A tmpfs of 256 KiB mounted over a directory for the test's lifetime.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const fs::path& dir) : dir_(dir) {
    mounted_ =
        geteuid() == 0 && mount("vorlan-full-disk", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool Mounted() const { return mounted_; }

  // Takes every free page with a filler file, so that any file that needs another page fails.
  void Fill() const {
    const int fd = ::open((dir_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  static constexpr const char* kFiller = "filler";

 private:
  fs::path dir_;
  bool mounted_ = false;
};

enum class FullDisk { kFileSizeCap, kFullTmpfs };

const char* NameOf(FullDisk d) {
  return d == FullDisk::kFileSizeCap ? "FileSizeCap" : "FullTmpfs";
}
std::string Name(const ::testing::TestParamInfo<FullDisk>& info) {
  return NameOf(info.param);
}
void PrintTo(FullDisk d, std::ostream* os) {
  *os << NameOf(d);
}

class OnAFullDisk : public ::testing::TestWithParam<FullDisk> {
 protected:
  OnAFullDisk() {
    if (GetParam() == FullDisk::kFullTmpfs && !disk.Mounted()) return;
    inst.WriteConfig();
    inst.WriteDropFile();
    InstallGallows(inst);
  }
  void SetUp() override {
    if (GetParam() == FullDisk::kFullTmpfs && !disk.Mounted()) {
      GTEST_SKIP() << "a tmpfs can be mounted only by root";
    }
  }
  // The door, with the disk full from the start when `full_at_start`; a size cap applies
  // from the start in any case.
  DoorProcess& Start(long long cap, bool full_at_start) {
    DoorOptions options = StillClock();
    if (GetParam() == FullDisk::kFileSizeCap) options.file_size_limit = cap;
    if (GetParam() == FullDisk::kFullTmpfs && full_at_start) disk.Fill();
    door = std::make_unique<DoorProcess>(inst, options);
    return *door;
  }
  void FillNow() {
    if (GetParam() == FullDisk::kFullTmpfs) disk.Fill();
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(inst.Dir())) names.insert(e.path().filename());
    return names;
  }

  Installation inst;
  SmallFileSystem disk{inst.Dir()};  // after inst: unmounted before the directory goes
  std::unique_ptr<DoorProcess> door;
};

TEST_P(OnAFullDisk, EnrollingEndsTheCallAndLeavesTheUserFileAsItWas) {
  // Eleven callers fill 3938 bytes: a twelfth record crosses into a new page of the disk.
  std::vector<data::UserRecord> users;
  for (int i = 0; i < 11; ++i) users.push_back(Caller("CALLER " + std::to_string(i), 5));
  const std::string before = testing::Bytes(users);
  inst.WriteFile("vorluser.dat", before);

  DoorProcess& d = Start(static_cast<long long>(before.size()) + 100, true);
  const auto code = d.WaitForExit(10s);
  EXPECT_EQ(code, 101) << d.Screen();
  EXPECT_NE(d.RawOutput().find("Runtime error 101"), std::string::npos) << d.Screen();
  EXPECT_EQ(ReadFile(inst.Dir() / "vorluser.dat"), before) << "the file was cut back";
}

TEST_P(OnAFullDisk, AFinishedGameKeepsItsPointsAndTheOldBulletin) {
  inst.WriteFile("vorluser.dat", testing::Bytes({Caller("JANE DOE", 5)}));
  inst.WriteFile("TOPTEN.BUL", kOldTopTen);

  const std::set<std::string> before = Files();

  // The top ten (about 1.4 KB) no longer fits; the caller's record and counter file do.
  DoorProcess& d = Start(1000, false);
  ASSERT_TRUE(d.WaitForText("[Q]uit", 10s));
  d.Type("P");
  ASSERT_TRUE(d.WaitForText("Available letters are - "));
  FillNow();  // the disk fills up during the game
  d.Type("ZEBRAcc");
  ASSERT_TRUE(d.WaitForText("[Q]uit", 10s)) << "the call goes on";
  EXPECT_NE(d.RawOutput().find("Could not write"), std::string::npos);
  EXPECT_NE(d.RawOutput().find("TOPTEN.BUL"), std::string::npos);
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);

  const std::string users = ReadFile(inst.Dir() / "vorluser.dat");
  ASSERT_EQ(users.size(), kUserRecordSize);
  EXPECT_EQ(static_cast<uint8_t>(users[kPointsAt]), 15) << "5 before, 10 for the game";
  EXPECT_EQ(ReadFile(inst.Dir() / "TOPTEN.BUL"), kOldTopTen);
  // The files a game may add; anything else (a half-written bulletin) was left behind.
  const std::set<std::string> may_add = {"vorlstat.dat", "vorlan.sco", "vorlan.log", "JANEDOE",
                                         SmallFileSystem::kFiller};
  for (const std::string& name : Files()) {
    EXPECT_TRUE(before.count(name) != 0 || may_add.count(name) != 0) << "left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Disk, OnAFullDisk,
                         ::testing::Values(FullDisk::kFileSizeCap, FullDisk::kFullTmpfs), Name);

// A bulletin the door may not write (here a directory of that name, which stops root too):
// reported, and the call goes on with the caller's points stored.
TEST(UnwritableBulletin, IsReportedAndTheCallGoesOn) {
  Installation inst;
  inst.WriteConfig();
  inst.WriteDropFile();
  InstallGallows(inst);
  fs::create_directory(inst.Dir() / "TOPTEN.BUL");

  DoorProcess d(inst, StillClock());
  ASSERT_TRUE(d.WaitForText("[Q]uit", 10s));
  d.Type("P");
  ASSERT_TRUE(d.WaitForText("Available letters are - "));
  d.Type("ZEBRAcc");
  ASSERT_TRUE(d.WaitForText("[Q]uit", 10s));
  EXPECT_NE(d.RawOutput().find("Could not write"), std::string::npos);
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
  const std::string users = ReadFile(inst.Dir() / "vorluser.dat");
  ASSERT_EQ(users.size(), kUserRecordSize);
  EXPECT_EQ(static_cast<uint8_t>(users[kPointsAt]), 10);
  EXPECT_TRUE(fs::is_directory(inst.Dir() / "TOPTEN.BUL"));
}

}  // namespace
}  // namespace vorlan::e2e
