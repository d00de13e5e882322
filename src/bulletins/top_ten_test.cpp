/*
 * Checks the top-ten bulletin both byte for byte and by who is listed. Apart from the missing-file
 * test, each test writes a user file, runs WriteTopTen and reads TOPTEN.BUL back from the test's
 * directory. Rows cuts the ten table rows out of the bulletin and Names reduces them to bare
 * names, so the order cases compare names alone while the layout tests also see colours and
 * padding.
 */
#include "bulletins/top_ten.h"

#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "support/results_fixture.h"

namespace vorlan::testing {
namespace {

// The bars are 18, 8, 5 and 31 wide, one more than the fields of 17, 7, 4 and 30, because each
// cell starts with a blank.
const std::string kHead =
    "\x1b[1m\x1b[32m                           Top Ten Players in \x1b[31mVORLAN\r\n"
    "\x1b[34m       Name              total pts  wins  Involved in game #'s\r\n"
    "\x1b[36m      \xD5" +
    Bars(18) + "\xD1" + Bars(8) + "\xD1" + Bars(5) + "\xD1" + Bars(31) + "\xB8\r\n";
const std::string kFoot = "      \xD4" + Bars(18) + "\xCF" + Bars(8) + "\xCF" + Bars(5) + "\xCF" +
                          Bars(31) + "\xBE\x1b[0m\r\n";
// A blank slot is a default record: its 0 points and 0 wins are still printed, padded to 7 and 4,
// and its free game slots add nothing to the list.
const std::string kBlankRow = "      \xB3 \x1b[31m" + std::string(17, ' ') +
                              "\x1b[36m\xB3 \x1b[32m0      \x1b[36m\xB3 \x1b[35m0   \x1b[36m\xB3 " +
                              std::string(30, ' ') + "\x1b[36m\xB3\r\n";

class TopTenTest : public ResultsTest {
 protected:
  std::vector<std::string> Rows() const {
    auto lines = Lines(dir.Read("TOPTEN.BUL"));
    // Fourteen lines are the title, the headings, the top border, ten rows and the bottom border,
    // so the rows are at indexes 3 to 12.
    EXPECT_EQ(lines.size(), 14u);
    return {lines.begin() + 3, lines.begin() + 13};
  }
  // The names of the ten rows, top to bottom ("" for a blank row).
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& row : Rows()) {
      // The name starts at column 8, after six spaces of indent, the bar and a blank.
      std::string name = Visible(row).substr(8, 17);
      // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
      // erased and the name is "".
      name.erase(name.find_last_not_of(' ') + 1);
      names.push_back(name);
    }
    return names;
  }
};

TEST_F(TopTenTest, EmptyUserFileGivesTenBlankRows) {
  WriteUsers({});
  cs.LockingOn = true;  // an empty file is read without a lock
  bulletins::WriteTopTen(cs);
  std::string expected = kHead;
  for (int i = 0; i < 10; ++i) expected += kBlankRow;
  EXPECT_EQ(dir.Read("TOPTEN.BUL"), expected + kFoot);
}

struct OrderCase {
  const char* what;
  std::vector<std::pair<std::string, int16_t>> users;  // in file order
  std::vector<std::string> rows;                       // names listed, top first
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.what;
}

class TopTenOrder : public TopTenTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TopTenOrder, ListsWhatTheReplaceAndSortRuleLeaves) {
  std::vector<data::UserRecord> users;
  for (const auto& [name, points] : GetParam().users) users.push_back(User(name, points));
  WriteUsers(users);
  bulletins::WriteTopTen(cs);
  std::vector<std::string> expected = GetParam().rows;
  expected.resize(10);  // blank rows fill the rest
  EXPECT_EQ(Names(), expected);
}

// X0 to X9 fill the slots with X0 at the top and X9 in slot 1. X10 ties with X9 and takes its
// slot, then X11 takes it from X10; the sort exchanges no equals, so X11 stays lowest.
std::vector<std::pair<std::string, int16_t>> Twelve() {
  std::vector<std::pair<std::string, int16_t>> users;
  for (int i = 0; i < 12; ++i) users.push_back({"X" + std::to_string(i), 5});
  return users;
}

// Rows are printed from slot 10 down to slot 1. A user with 0 points stays in slot 1, since the
// sort moves nothing among equals, and so appears in the bottom row until the next user with at
// least 0 points replaces him.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopTenOrder,
    ::testing::Values(
        // P has 0 points: the next user read takes its slot.
        OrderCase{"ZeroPointUserIsReplaced", {{"P", 0}, {"Q", 5}, {"R", 3}}, {"Q", "R"}},
        // Only the last of them survives, below the blanks.
        OrderCase{"ZeroPointLastRecordBelowBlanks",
                  {{"U1", 0}, {"U2", 0}, {"U3", 0}},
                  {"", "", "", "", "", "", "", "", "", "U3"}},
        // Of the ties, the one placed last sits lowest and goes first.
        OrderCase{"TiesAtTheBottomAreReplaced",
                  Twelve(),
                  {"X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X11"}},
        OrderCase{"NegativePointsNeverEnter", {{"N", -3}, {"M", 2}}, {"M"}}),
    [](const auto& p) { return p.param.what; });

TEST_F(TopTenTest, RowShowsCutNameTotalsAndSortedGameNumbers) {
  // Game numbers 2 and 0 (with a free slot between) are games 3 and 1.
  data::UserRecord u = User("ABCDEFGHIJKLMNOPQRST", 12, 3, {2, -1, 0});
  // The name of 20 letters is cut to 16 and padded to 17. Sorting puts the free slot's -1 first,
  // where it is skipped, and "1, 3, " shows 6 characters, leaving 24 blanks of the 30.
  WriteUsers({u});
  bulletins::WriteTopTen(cs);
  EXPECT_EQ(Rows()[0] + "\r\n",
            "      \xB3 \x1b[31mABCDEFGHIJKLMNOP \x1b[36m\xB3 \x1b[32m"
            "12     \x1b[36m\xB3 \x1b[35m3   \x1b[36m\xB3 \x1b[33m1, \x1b[33m3, " +
                std::string(24, ' ') + "\x1b[36m\xB3\r\n");
  EXPECT_EQ(Rows()[1] + "\r\n", kBlankRow);
}

TEST_F(TopTenTest, GameListOfThirtyOrMoreIsNotPadded) {
  // Games 1 to 10: "1, " ... "10, " is 31 characters.
  WriteUsers({User("LONG", 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})});
  bulletins::WriteTopTen(cs);
  // The list starts at column 42: the name cell ends at 25, the points cell at 34 and the wins
  // cell at 40, then come a bar and a blank.
  std::string list = Visible(Rows()[0]).substr(42);
  EXPECT_EQ(list, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, \xB3");
}

TEST_F(TopTenTest, CallersRowComesFromMemory) {
  cs.CurrentUser = User("JOHN SMITH", 9, 2, {0});
  // The file's 1 point would put the caller below ANNE's 5; only the 9 points in memory place him
  // first.
  WriteUsers({User("JOHN SMITH", 1, 1), User("ANNE", 5)});
  bulletins::WriteTopTen(cs);
  EXPECT_EQ(Names()[0], "JOHN SMITH");
  EXPECT_EQ(Visible(Rows()[0]).substr(25),
            "\xB3 9      \xB3 2   \xB3 1, " + std::string(27, ' ') + "\xB3");
  EXPECT_EQ(Names()[1], "ANNE");
}

TEST_F(TopTenTest, MissingUserFileIsARunTimeError) {
  try {
    bulletins::WriteTopTen(cs);
    FAIL() << "no end of program";
  } catch (const platform::ProgramEnd& end) {
    // No user file was written, so opening it ends the program before the bulletin is built, and
    // no TOPTEN.BUL appears.
    EXPECT_EQ(end.Code, platform::kFileNotFound);
  }
  EXPECT_FALSE(dir.Exists("TOPTEN.BUL"));
}

}  // namespace
}  // namespace vorlan::testing
