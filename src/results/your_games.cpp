// Writing the scoreboard and a caller's own games file.
#include "results/your_games.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/game_file.h"
#include "data/shared_record_file.h"
#include "data/user_file.h"
#include "doorkit/output.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "results/bulletin_text.h"
#include "results/shared_files.h"
#include "results/bulletin_file.h"

namespace vorlan {

namespace {

using namespace bulletin;

constexpr std::size_t kNameShown = 18;
constexpr std::size_t kNameWidth = 19;
constexpr std::size_t kScoreWidth = 6;
constexpr std::size_t kDateWidth = 11;
constexpr std::size_t kShortNameLength = 8;
constexpr std::size_t kKeptFront = 6;

std::string Border(char left, char join, char right) {
  return bulletin::Border(left, join, right, {19, 6, 11, 19, 6, 11});
}

void WriteHead(platform::TextWriter& out, std::string_view title) {
  out.WriteLine(std::string(kBold) + std::string(kRed) + "                           VORLAN" +
                std::string(kBlue) + std::string(title));
  out.WriteLine(std::string(kGreen) +
                "  player one        score  last played   player2           score  last played");
  out.WriteLine(std::string(kCyan) + Border(kTopLeft, kTopJoin, kTopRight));
}

void WriteFoot(platform::TextWriter& out) {
  out.WriteLine(Border(kBottomLeft, kBottomJoin, kBottomRight) + std::string(kReset));
}

std::string Player(std::string_view name, int16_t score, std::string_view date) {
  std::string s(kRed);
  s += NameField(name, kNameShown, kNameWidth);
  s += std::string(kCyan) + kVertical + std::string(kMagenta);
  s += PadTo(std::to_string(score), kScoreWidth);
  s += std::string(kCyan) + kVertical + std::string(kYellow);
  s += PadTo(date, kDateWidth);
  return s;
}

std::string Row(const GameRecord& g) {
  return std::string(1, kVertical) + Player(g.PlayerOne, g.PlayerOneScore, g.PlayerOneDate) +
         std::string(kCyan) + kVertical + Player(g.PlayerTwo, g.PlayerTwoScore, g.PlayerTwoDate) +
         std::string(kCyan) + kVertical;
}

GameRecord ReadGame(SharedRecordFile& file, int32_t number) {
  GameBytes bytes{};
  file.ReadRecord(number, bytes.data());
  return DecodeGameRecord(bytes.data());
}

}  // namespace

std::string YourGamesFileName(const std::string& UserName) {
  const std::string kept = LettersAndDigits(UserName);
  if (kept.size() <= kShortNameLength) return kept + ".SCO";
  return kept.substr(0, kKeptFront) + kept.substr(kept.size() - 3, 2) + ".sco";
}

bool WriteYourGames(CallState& cs, UserRecord User) {
  // The game file is locked before the text file is created, until the end.
  SharedRecordFile games(cs, OpenGameFile());
  const int32_t count = games.RecordCount();
  // A game ending on another node renumbers the games in every list of the user
  // file: the caller's own list is taken from there, under the game file's lock.
  if (!User.UserName.empty() && User.UserName == cs.CurrentUser.UserName &&
      platform::FileExists(platform::FindOrNameHere(kUserFileName))) {
    WriteUserRecord(cs);
    User.GameSlots = cs.CurrentUser.GameSlots;
    User.GameCount = cs.CurrentUser.GameCount;
  }

  cs.YourGamesFileName = YourGamesFileName(User.UserName);
  std::vector<GameRecord> rows;
  bool turn = false;
  const auto slots = std::clamp<int16_t>(User.GameCount, 0, static_cast<int16_t>(kGameSlotCount));
  for (int16_t i = 0; i < slots; ++i) {
    const int32_t number = User.GameSlots[static_cast<std::size_t>(i)];
    // A slot that names no record of the file is a read past its end.
    if (number < 0 || number >= count) {
      platform::RunTimeError(platform::kDiskReadError, games.File().Path());
    }
    rows.push_back(ReadGame(games, number));
    if (IsTurnOf(rows.back(), User.UserName)) turn = true;
  }
  WriteBulletin(cs, cs.YourGamesFileName, [&](platform::TextWriter& out) {
    WriteHead(out, " your games                           ");
    for (const GameRecord& game : rows) out.WriteLine(Row(game));
    WriteFoot(out);
  });
  games.Close();
  return turn;
}

void WriteScoreBoard(CallState& cs, platform::RecordFile& GameFile) {
  WriteBulletin(cs, kScoreBoardFileName, [&](platform::TextWriter& out) {
    WriteHead(out, " Score Board                           ");
    // The game file is opened again from its start, and locked, for the rows.
    const std::string path = GameFile.Path();
    GameFile.Close();
    SharedRecordFile games(cs, platform::RecordFile::Open(path, kGameRecordSize));
    const int32_t count = games.RecordCount();
    for (int32_t i = 0; i < count; ++i) out.WriteLine(Row(ReadGame(games, i)));
    WriteFoot(out);
  });
}

}  // namespace vorlan
