// The table of the league's games.
#include "tools/league_page.h"

#include <cstdint>

#include "bulletins/bulletin_text.h"
#include "data/game_file.h"
#include "data/game_record.h"

namespace vorlan::tools {

namespace {

using namespace bulletins;

// A row is 78 columns, as wide as the door's scoreboard.
constexpr std::size_t kNumberWidth = 4;
// The longest name with its board, in characters; a table cell adds a column before it and one
// after.
constexpr std::size_t kNameShown = 19;
constexpr std::size_t kPointsWidth = 5;
constexpr std::size_t kWordsWidth = 4;
constexpr char kTurnMark = '*';
const std::string kIndent(1, ' ');

// The widths must match the cells the rows are built of: 5 for the number, then 21, 6 and 5 for
// each player, 69 in all. Eight frame characters and the indent make it 78.
std::string TableBorder(char left, char join, char right) {
  return kIndent + Border(left, join, right,
                          {kNumberWidth + 1, kNameShown + 2, kPointsWidth + 1, kWordsWidth + 1,
                           kNameShown + 2, kPointsWidth + 1, kWordsWidth + 1});
}

// The name with its board, cut so that the board still shows.
std::string ShownName(const std::string& name, const std::string& board) {
  // Tested before a board is added, or an empty seat would show as a bare "@LAIR".
  if (name.empty()) return "(open)";
  const std::size_t at = name.find('@');
  const std::string suffix = at == std::string::npos ? "@" + board : name.substr(at);
  const std::string bare = at == std::string::npos ? name : name.substr(0, at);
  // Without this the subtraction below would wrap around for a board longer than the cell.
  // Otherwise the name gives way: "@BOARDID8" takes 9 of the 19 columns, so "A VERY LONG NAME" is
  // cut to "A VERY LON".
  if (suffix.size() >= kNameShown) return suffix.substr(0, kNameShown);
  return bare.substr(0, kNameShown - suffix.size()) + suffix;
}

// One player's three cells, each opened by its own vertical line; the caller adds the line that
// closes the row.
std::string Player(const std::string& name, const std::string& board, int16_t score, int16_t words,
                   bool turn) {
  std::string cell = std::string(strings::kCyan) + kVertical;
  // The mark takes the place of the cell's leading blank, so a marked row is no wider than the
  // others.
  cell += turn ? std::string(strings::kYellow) + kTurnMark : std::string(" ");
  cell +=
      std::string(strings::kRed) + NameField(ShownName(name, board), kNameShown, kNameShown + 1);
  cell += std::string(strings::kCyan) + kVertical + ' ' + std::string(strings::kGreen);
  cell += PadTo(std::to_string(score), kPointsWidth);
  cell += std::string(strings::kCyan) + kVertical + ' ' + std::string(strings::kMagenta);
  cell += PadTo(std::to_string(words), kWordsWidth);
  return cell;
}

// One name with a board is enough, so a game offered by another board counts while its second seat
// is still open.
bool IsLeagueGame(const data::GameRecord& g) {
  return g.PlayerOne.find('@') != std::string::npos || g.PlayerTwo.find('@') != std::string::npos;
}

}  // namespace

std::string LeagueGamesText(const std::string& game_file, const std::string& board) {
  std::string rows;
  const auto* bytes = reinterpret_cast<const uint8_t*>(game_file.data());
  // The bound asks for a whole record, so a short tail is never decoded.
  for (std::size_t at = 0; at + data::kGameRecordSize <= game_file.size();
       at += data::kGameRecordSize) {
    const data::GameRecord g = data::DecodeGameRecord(bytes + at);
    if (!IsLeagueGame(g)) continue;
    std::string row =
        kIndent + std::string(strings::kCyan) + kVertical + ' ' + std::string(strings::kBlue);
    // Counts all records from 1, not just the league's: a league game in the second record is game
    // 2 even when it is the table's first row.
    row += PadTo(std::to_string(at / data::kGameRecordSize + 1), kNumberWidth);
    row += Player(g.PlayerOne, board, g.PlayerOneScore, g.PlayerOneWords, IsTurnOf(g, g.PlayerOne));
    // The open seat is ruled out before the turn is asked, so "(open)" is never marked.
    row += Player(g.PlayerTwo, board, g.PlayerTwoScore, g.PlayerTwoWords,
                  !g.PlayerTwo.empty() && IsTurnOf(g, g.PlayerTwo));
    row += std::string(strings::kCyan) + kVertical;
    AddLine(rows, row);
  }
  // No headings without rows: RenderBulletinPage shows a section's Missing line only when the text
  // is empty.
  if (rows.empty()) return {};
  std::string text;
  AddLine(text, std::string(strings::kBold) + std::string(strings::kGreen) +
                    "                           Games in play in " + std::string(strings::kRed) +
                    "the league");
  // The headings over the columns of the rows below.
  const std::string player =
      "  " + PadTo("", kNameShown + 1) + "  " + PadTo("pts", kPointsWidth) + " words";
  // Both titles are ten characters and replace ten blanks, so the columns after them stay in line.
  std::string head = player;
  head.replace(2, 10, "Player one");
  std::string second = player;
  second.replace(2, 10, "Player two");
  AddLine(text, std::string(strings::kBlue) + "   Game" + head + second);
  AddLine(text, std::string(strings::kCyan) + TableBorder(kTopLeft, kTopJoin, kTopRight));
  text += rows;
  AddLine(text, std::string(strings::kCyan) + TableBorder(kBottomLeft, kBottomJoin, kBottomRight));
  AddLine(text, std::string(strings::kYellow) + "  " + kTurnMark + std::string(strings::kBlue) +
                    " the player's turn: a word for the other to guess is due" +
                    std::string(strings::kReset));
  return text;
}

}  // namespace vorlan::tools
