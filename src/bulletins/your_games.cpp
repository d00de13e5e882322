// Writing the scoreboard and a caller's own games file.
#include "bulletins/your_games.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "bulletins/bulletin_file.h"
#include "bulletins/bulletin_text.h"
#include "data/door_file_names.h"
#include "data/game_file.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_file.h"
#include "doorkit/door_context.h"
#include "platform/files.h"
#include "platform/whole_file.h"

namespace vorlan::bulletins {

namespace {

constexpr std::size_t kNameShown = 18;
constexpr std::size_t kNameWidth = 19;
constexpr std::size_t kScoreWidth = 6;
constexpr std::size_t kDateWidth = 11;
constexpr std::size_t kShortNameLength = 8;
constexpr std::size_t kKeptFront = 6;

std::string GamesBorder(char left, char join, char right) {
  return Border(left, join, right, {19, 6, 11, 19, 6, 11});
}

void AddHead(std::string& text, std::string_view title) {
  AddLine(text, std::string(strings::kBold) + std::string(strings::kRed) +
                    "                           VORLAN" + std::string(strings::kBlue) +
                    std::string(title));
  AddLine(text,
          std::string(strings::kGreen) +
              "  player one        score  last played   player2           score  last played");
  AddLine(text, std::string(strings::kCyan) + GamesBorder(kTopLeft, kTopJoin, kTopRight));
}

void AddFoot(std::string& text) {
  AddLine(text, GamesBorder(kBottomLeft, kBottomJoin, kBottomRight) + std::string(strings::kReset));
}

std::string Player(std::string_view name, int16_t score, std::string_view date) {
  std::string s(strings::kRed);
  s += NameField(name, kNameShown, kNameWidth);
  s += std::string(strings::kCyan) + kVertical + std::string(strings::kMagenta);
  s += PadTo(std::to_string(score), kScoreWidth);
  s += std::string(strings::kCyan) + kVertical + std::string(strings::kYellow);
  s += PadTo(date, kDateWidth);
  return s;
}

std::string Row(const data::GameRecord& g) {
  return std::string(1, kVertical) + Player(g.PlayerOne, g.PlayerOneScore, g.PlayerOneDate) +
         std::string(strings::kCyan) + kVertical +
         Player(g.PlayerTwo, g.PlayerTwoScore, g.PlayerTwoDate) + std::string(strings::kCyan) +
         kVertical;
}

// The games of the file that name `name` as one of their players.
std::vector<int32_t> GamesOf(const platform::RecordFile& game_file, int32_t count,
                             const std::string& name) {
  std::vector<int32_t> numbers;
  data::ForEachRecord(game_file, count, [&](int32_t n, const uint8_t* bytes) {
    const data::GameRecord game = data::DecodeGameRecord(bytes);
    if (game.PlayerOne == name || game.PlayerTwo == name) numbers.push_back(n);
    return true;
  });
  return numbers;
}

}  // namespace

void RepairGameList(data::UserRecord& user, const std::vector<int32_t>& own, int32_t games) {
  auto& slots = user.GameSlots;
  const std::size_t count = data::ListedSlots(user.GameCount);
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (slots[i] >= 0 && slots[i] < games) slots[used++] = slots[i];
  }
  for (std::size_t i = used; i < count; ++i) slots[i] = -1;
  bool changed = used != count;
  for (const int32_t n : own) {
    if (used == data::kGameSlotCount) break;
    const auto listed = slots.begin() + static_cast<std::ptrdiff_t>(used);
    if (std::find(slots.begin(), listed, n) != listed) continue;
    slots[used++] = n;
    changed = true;
  }
  if (changed) user.GameCount = static_cast<int16_t>(used);
}

std::string YourGamesFileName(const std::string& user_name) {
  const std::string kept = data::LettersAndDigits(user_name);
  std::string name = kept.size() <= kShortNameLength
                         ? kept + ".SCO"
                         : kept.substr(0, kKeptFront) + kept.substr(kept.size() - 3, 2) + ".sco";
  // A caller named "Vorlan" must not rewrite the scoreboard vorlan.sco.
  return data::ClearOfDoorFiles(name);
}

bool WriteYourGames(call::CallState& cs, data::UserRecord user) {
  // The game file is locked before the text file is created, until the end.
  data::SharedRecordFile games(cs, data::OpenGameFile());
  const int32_t count = games.RecordCount();
  // A game ending on another node renumbers the games in every list of the user
  // file: the caller's own list is taken from there, under the game file's lock.
  const bool caller = !user.UserName.empty() && user.UserName == cs.CurrentUser.UserName;
  if (caller && platform::FileExists(platform::FindOrNameHere(data::kUserFileName))) {
    // A call cut off between writing a game and writing the caller's list
    // leaves a game of his that the list does not name, and one cut off
    // while a game ended or a purge ran may leave a slot of -1: the list is
    // mended from the game file.
    const std::vector<int32_t> own = GamesOf(games.File(), count, user.UserName);
    data::SharedRecordFile users = LockUserFile(cs);
    WriteUserRecord(cs, users, [&](data::UserRecord& u) { RepairGameList(u, own, count); });
    users.Close();
    user.GameSlots = cs.CurrentUser.GameSlots;
    user.GameCount = cs.CurrentUser.GameCount;
  }
  // A caller in no game has no games file.
  if (caller && user.GameCount <= 0) {
    games.Close();
    return false;
  }

  cs.YourGamesFileName = YourGamesFileName(user.UserName);

  // A slot that names no record of the file (left by a purge that was cut
  // short) has no row; the records named are read in one walk of the file.
  const std::size_t slots = data::ListedSlots(user.GameCount);
  std::vector<int32_t> numbers;
  int32_t end = 0;
  for (std::size_t i = 0; i < slots; ++i) {
    const int32_t number = user.GameSlots[i];
    if (number < 0 || number >= count) continue;
    numbers.push_back(number);
    end = std::max(end, number + 1);
  }
  std::vector<data::GameRecord> rows(numbers.size());
  data::ForEachRecord(games.File(), end, [&](int32_t n, const uint8_t* bytes) {
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      if (numbers[k] == n) rows[k] = data::DecodeGameRecord(bytes);
    }
    return true;
  });

  std::string text;
  AddHead(text, " your games                           ");
  bool turn = false;
  for (const data::GameRecord& game : rows) {
    AddLine(text, Row(game));
    if (IsTurnOf(game, user.UserName)) turn = true;
  }
  AddFoot(text);
  // The caller's own file: a symbolic link of that name is someone else's,
  // and is left alone rather than followed.
  const std::string path = platform::ResolvePath(cs.YourGamesFileName);
  if (platform::IsSymbolicLink(path)) {
    ReportNotWritten(cs, path, ELOOP);
  } else {
    WriteBulletin(cs, cs.YourGamesFileName, text);
  }

  games.Close();
  return turn;
}

void WriteScoreBoard(call::CallState& cs, platform::RecordFile& game_file) {
  // The game file is opened again from its start, and locked, for the rows.
  const std::string path = game_file.Path();
  game_file.Close();
  data::SharedRecordFile games(cs, platform::RecordFile::Open(path, data::kGameRecordSize));
  std::string text;
  AddHead(text, " Score Board                           ");
  data::ForEachRecord(games.File(), games.RecordCount(), [&](int32_t, const uint8_t* bytes) {
    AddLine(text, Row(data::DecodeGameRecord(bytes)));
    return true;
  });
  AddFoot(text);
  WriteBulletin(cs, kScoreBoardFileName, text);
  games.Close();
}

}  // namespace vorlan::bulletins
