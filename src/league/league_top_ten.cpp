// Building and writing LEAGTOP.BUL.
#include "league/league_top_ten.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "bulletins/bulletin_text.h"
#include "bulletins/top_ten.h"
#include "league/board_games.h"
#include "league/tosser.h"
#include "platform/paths.h"
#include "platform/spool_files.h"

namespace vorlan::league {

namespace {

using namespace bulletins;

// The name cut so that its board still shows in the column.
std::string ShownName(const StandingRow& r) {
  // The rows past the end of a short standing arrive here as blank rows. Without this return each
  // of them would show a lone "@".
  if (r.Name.empty()) return {};
  const std::string suffix = "@" + r.Board;
  // The board is never cut, only the name: for LAIR the suffix takes 5 characters, so the name
  // keeps kTopTenNameShown - 5. The comparison comes first because the sizes are unsigned and a
  // plain subtraction could wrap to a huge count.
  const std::size_t room = kTopTenNameShown > suffix.size() ? kTopTenNameShown - suffix.size() : 0;
  return r.Name.substr(0, room) + suffix;
}

// TOPTEN.BUL's row with its game list left blank.
std::string Row(const StandingRow& r) {
  return TopTenRow(ShownName(r), r.TotalPoints, r.Wins, {}, 0);
}

}  // namespace

void SortStandings(std::vector<StandingRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const StandingRow& a, const StandingRow& b) {
    // Points and wins are taken from b on the left, which turns them to descending order, while
    // board and name stay ascending. So 50 points with 3 wins comes before 50 points with 2 wins,
    // and a full tie goes to the lower board id.
    return std::tie(b.TotalPoints, b.Wins, a.Board, a.Name) <
           std::tie(a.TotalPoints, a.Wins, b.Board, b.Name);
  });
}

std::string LeagueTopTenText(const std::vector<StandingRow>& rows) {
  std::string text;
  AddLine(text, std::string(strings::kBold) + std::string(strings::kGreen) +
                    "                           Top Ten Players in " + std::string(strings::kRed) +
                    "the league");
  AddLine(text, std::string(strings::kBlue) +
                    "       Name              total pts  wins                      ");
  AddLine(text, std::string(strings::kCyan) + TopTenBorder(kTopLeft, kTopJoin, kTopRight));
  // Ten rows are drawn however many are given, which with three lines above and one below makes
  // the 14. Rows are taken as they come, so the caller sorts first; those after the tenth are left
  // out.
  for (std::size_t i = 0; i < kTopRows; ++i) {
    AddLine(text, Row(i < rows.size() ? rows[i] : StandingRow{}));
  }
  AddLine(text,
          TopTenBorder(kBottomLeft, kBottomJoin, kBottomRight) + std::string(strings::kReset));
  return text;
}

void WriteLeagueTopTen(const std::vector<StandingRow>& rows) {
  if (!platform::ReplaceFileDurably(platform::ResolvePath(kLeagueTopFileName),
                                    LeagueTopTenText(rows), false))
    throw std::runtime_error(std::string("cannot write ") + kLeagueTopFileName);
}

}  // namespace vorlan::league
