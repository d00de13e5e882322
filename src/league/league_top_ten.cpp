// Building and writing LEAGTOP.BUL.
#include "league/league_top_ten.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "league/board_games.h"
#include "league/tosser.h"
#include "platform/paths.h"
#include "platform/spool_files.h"
#include "results/bulletin_text.h"

namespace vorlan::league {

namespace {

using namespace bulletin;

constexpr std::size_t kNameShown = 16;
constexpr std::size_t kNameWidth = 17;
constexpr std::size_t kPointsWidth = 7;
constexpr std::size_t kWinsWidth = 4;
constexpr std::size_t kGameListWidth = 30;
const std::string kIndent(6, ' ');

std::string TableBorder(char left, char join, char right) {
  return kIndent + bulletin::Border(left, join, right, {18, 8, 5, 31});
}

// The name cut so that its board still shows in the column.
std::string ShownName(const StandingRow& r) {
  if (r.Name.empty()) return {};
  const std::string suffix = "@" + r.Board;
  const std::size_t room = kNameShown > suffix.size() ? kNameShown - suffix.size() : 0;
  return r.Name.substr(0, room) + suffix;
}

std::string Row(const StandingRow& r) {
  std::string row = kIndent + kVertical + ' ';
  row += kRed;
  row += NameField(ShownName(r), kNameShown, kNameWidth);
  row += std::string(kCyan) + kVertical + ' ' + std::string(kGreen);
  row += PadTo(std::to_string(r.TotalPoints), kPointsWidth);
  row += std::string(kCyan) + kVertical + ' ' + std::string(kMagenta);
  row += PadTo(std::to_string(r.Wins), kWinsWidth);
  row += std::string(kCyan) + kVertical + ' ' + std::string(kGameListWidth, ' ');
  row += std::string(kCyan) + kVertical;
  return row;
}

}  // namespace

void SortStandings(std::vector<StandingRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const StandingRow& a, const StandingRow& b) {
    return std::tie(b.TotalPoints, b.Wins, a.Board, a.Name) <
           std::tie(a.TotalPoints, a.Wins, b.Board, b.Name);
  });
}

std::string LeagueTopTenText(const std::vector<StandingRow>& rows) {
  std::string text;
  AddLine(text, std::string(kBold) + std::string(kGreen) +
                    "                           Top Ten Players in " + std::string(kRed) +
                    "the league");
  AddLine(text,
          std::string(kBlue) + "       Name              total pts  wins                      ");
  AddLine(text, std::string(kCyan) + TableBorder(kTopLeft, kTopJoin, kTopRight));
  for (std::size_t i = 0; i < kTopRows; ++i) {
    AddLine(text, Row(i < rows.size() ? rows[i] : StandingRow{}));
  }
  AddLine(text, TableBorder(kBottomLeft, kBottomJoin, kBottomRight) + std::string(kReset));
  return text;
}

void WriteLeagueTopTen(const std::vector<StandingRow>& rows) {
  if (!platform::ReplaceFileDurably(platform::ResolvePath(kLeagueTopFileName),
                                    LeagueTopTenText(rows), false))
    throw std::runtime_error(std::string("cannot write ") + kLeagueTopFileName);
}

}  // namespace vorlan::league
