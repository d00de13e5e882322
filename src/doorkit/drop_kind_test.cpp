// Telling a drop file's kind: by anywhere in the configured path, or by the
// given file's own name only.
#include "doorkit/drop_kind.h"

#include <gtest/gtest.h>

namespace vorlan::doorkit {
namespace {

TEST(DropKindTest, TheConfiguredLineNamesItsKindAnywhere) {
  EXPECT_EQ(KindOfLine("C:\\BBS\\CURRUSER.BBS"), DropKind::CurrUser);
  EXPECT_EQ(KindOfLine("/BBS/DORINFO1.DEF"), DropKind::DorInfo);
  EXPECT_EQ(KindOfLine("/BBS/DOOR32.SYS"), DropKind::Door32Sys);
  EXPECT_EQ(KindOfLine("/BBS/DOOR.SYS"), DropKind::DoorSys);
  EXPECT_EQ(KindOfLine("/BBS/DORINFO2.DEF"), DropKind::None);
  EXPECT_EQ(KindOfLine("/BBS/CALLER.TXT"), DropKind::None);
}

TEST(DropKindTest, AGivenFileIsToldByItsOwnNameInAnyCase) {
  EXPECT_EQ(KindOfName("/bbs/node1/dorinfo3.def"), DropKind::DorInfo);
  EXPECT_EQ(KindOfName("curruser.bbs"), DropKind::CurrUser);
  EXPECT_EQ(KindOfName("C:\\BBS\\Door32.Sys"), DropKind::Door32Sys);
  EXPECT_EQ(KindOfName("door.sys"), DropKind::DoorSys);
  EXPECT_EQ(KindOfName("/bbs/curruser/caller.txt"), DropKind::None);
  EXPECT_EQ(KindOfName("/bbs/door.sys/info"), DropKind::None);
  EXPECT_EQ(KindOfName("dorinfo1.txt"), DropKind::None);
}

}  // namespace
}  // namespace vorlan::doorkit
