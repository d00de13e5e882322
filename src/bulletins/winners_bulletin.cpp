// Building the rows of the winners' circle and adding one to the bulletin.
#include "bulletins/winners_bulletin.h"

#include "bulletins/bulletin_file.h"
#include "bulletins/bulletin_text.h"
#include "platform/files.h"

namespace vorlan::bulletins {

namespace {

// A name is cut to 16 characters and padded to 17, so at least one space follows it. With the
// space on either side inside the bars that makes the 19 of kNameColumn; a score of 4 likewise
// makes the 6 of kScoreColumn. The widths must change together or the rows no longer meet the
// borders.
constexpr std::size_t kNameKept = 16;
constexpr std::size_t kNameWidth = 17;
constexpr std::size_t kScoreWidth = 4;
constexpr std::size_t kNameColumn = 19;
constexpr std::size_t kScoreColumn = 6;
const std::string kIndent(11, ' ');

// Padding does not cut: 42 becomes "42" and two spaces, while 10000 keeps its five digits and
// pushes the rest of the row one column to the right.
std::string ScoreField(int16_t score) {
  return PadTo(std::to_string(score), kScoreWidth);
}

}  // namespace

// Bold is switched on once, in the title, and lasts through the rows until the reset in
// WinnersBottom.
std::vector<std::string> WinnersHead() {
  return {
      std::string(strings::kBold) + std::string(strings::kGreen) + std::string(31, ' ') +
          "WINNERS CIRCLE" + std::string(11, ' '),
      std::string(strings::kBlue) +
          "             WINNER            score    Loser             score",
      std::string(strings::kCyan) + kIndent +
          Border(kTopLeft, kTopJoin, kTopRight,
                 {kNameColumn, kScoreColumn, kNameColumn, kScoreColumn}),
  };
}

std::string WinnersRow(const std::string& winner, int16_t winner_score, const std::string& loser,
                       int16_t loser_score) {
  // The first bar of a row has no colour code of its own: it takes the cyan left by the top border
  // or by the end of the row above.
  const std::string bar = std::string(strings::kCyan) + " " + kVertical + " ";
  return kIndent + kVertical + " " + std::string(strings::kRed) +
         NameField(winner, kNameKept, kNameWidth) + bar + std::string(strings::kMagenta) +
         ScoreField(winner_score) + bar + std::string(strings::kGreen) +
         NameField(loser, kNameKept, kNameWidth) + bar + std::string(strings::kYellow) +
         ScoreField(loser_score) + std::string(strings::kCyan) + " " + kVertical;
}

// Must hold kBottomRight, by which WinnersWithRow knows the old border and drops it.
std::string WinnersBottom() {
  return kIndent +
         Border(kBottomLeft, kBottomJoin, kBottomRight,
                {kNameColumn, kScoreColumn, kNameColumn, kScoreColumn}) +
         std::string(strings::kReset);
}

bool AddWinnersRow(call::CallState& cs, const std::string& row) {
  std::string path;
  std::string trouble;
  const std::string text = WinnersWithRow(row, path, trouble);
  if (!trouble.empty()) {
    cs.ReportTrouble(trouble);
    return false;
  }
  return WriteBulletin(cs, path, text);
}

// The comparison is strict, so a draw such as 12 to 12 goes to player two. Names and scores change
// places together in the row.
GameOutcome OutcomeOf(const data::GameRecord& game) {
  GameOutcome out;
  out.PlayerOneWon = game.PlayerOneScore > game.PlayerTwoScore;
  out.Winner = out.PlayerOneWon ? game.PlayerOne : game.PlayerTwo;
  out.Row =
      out.PlayerOneWon
          ? WinnersRow(game.PlayerOne, game.PlayerOneScore, game.PlayerTwo, game.PlayerTwoScore)
          : WinnersRow(game.PlayerTwo, game.PlayerTwoScore, game.PlayerOne, game.PlayerOneScore);
  return out;
}

// The text is built from the bulletin as it stands now, not at the commit, so a row added in
// between would be lost. On trouble nothing is put into the change, and the rest of it can still
// be committed.
std::string AddWinnersRowTo(data::IntentLog& change, const std::string& row) {
  std::string bulletin;
  std::string trouble;
  const std::string text = WinnersWithRow(row, bulletin, trouble);
  if (trouble.empty()) change.ReplaceText(bulletin, text);
  return trouble;
}

std::string WinnersWithRow(const std::string& row, std::string& path, std::string& trouble) {
  const std::string found = platform::FindFile(kWinnersFileName);
  // A bulletin that does not exist yet is no trouble; it is started with its head.
  trouble = found.empty() ? std::string() : platform::TextFileTrouble(found);
  if (!trouble.empty()) {
    path.clear();
    return {};
  }
  std::vector<std::string> kept;
  if (found.empty()) {
    kept = WinnersHead();
  } else {
    platform::TextReader old;
    old.Open(found);
    while (!old.Eof()) {
      std::string line = old.ReadLine();
      // The top border ends in a different corner byte and is therefore kept.
      if (line.find(kBottomRight) == std::string::npos) kept.push_back(std::move(line));
    }
    old.Close();
  }
  std::string text;
  for (const std::string& line : kept) AddLine(text, line);
  AddLine(text, row);
  AddLine(text, WinnersBottom());
  // A bulletin found along PATH is replaced where it lies, and a new one gets its name in the
  // current directory.
  path = platform::ResolvePath(found.empty() ? std::string(kWinnersFileName) : found);
  return text;
}

}  // namespace vorlan::bulletins
