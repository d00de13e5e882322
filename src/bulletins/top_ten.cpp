// Building TOPTEN.BUL.
#include "bulletins/top_ten.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "bulletins/bulletin_file.h"
#include "bulletins/bulletin_text.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "platform/files.h"
#include "removal/shared_files.h"

namespace vorlan::bulletins {

namespace {

constexpr std::size_t kNameWidth = 17;
constexpr std::size_t kPointsWidth = 7;
constexpr std::size_t kWinsWidth = 4;
constexpr std::size_t kGameListWidth = 30;
const std::string kIndent(6, ' ');

// The one selection sort both orders use: for each position in turn, the
// smallest element from there on (the first of equals) is exchanged into it.
// Which of several equal records ends where decides who is listed, so this is
// kept exactly as it is rather than replaced by a library sort.
template <typename T, typename Less>
void SelectionSort(std::span<T> items, int16_t count, Less less) {
  const std::size_t n =
      std::min(items.size(), static_cast<std::size_t>(std::max<int16_t>(count, 0)));
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t m = i;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (less(items[j], items[m])) m = j;
    }
    if (m != i) std::swap(items[i], items[m]);
  }
}

std::string Row(data::UserRecord slot) {
  SortGameSlots(slot.GameSlots, static_cast<int16_t>(slot.GameSlots.size()));
  std::string games;
  std::size_t shown = 0;  // the list's width without its colour sequences
  for (int32_t game : slot.GameSlots) {
    if (game == -1) continue;
    std::string entry = std::to_string(static_cast<int64_t>(game) + 1) + ", ";
    games += strings::kYellow;
    games += entry;
    shown += entry.size();
  }
  return TopTenRow(slot.UserName, slot.TotalPoints, slot.Wins, games, shown);
}

}  // namespace

std::string TopTenBorder(char left, char join, char right) {
  return kIndent + Border(left, join, right, {18, 8, 5, 31});
}

std::string TopTenRow(std::string_view name, int64_t points, int64_t wins, std::string_view games,
                      std::size_t games_shown) {
  std::string row = kIndent + kVertical + ' ';
  row += strings::kRed;
  row += NameField(name, kTopTenNameShown, kNameWidth);
  row += std::string(strings::kCyan) + kVertical + ' ' + std::string(strings::kGreen);
  row += PadTo(std::to_string(points), kPointsWidth);
  row += std::string(strings::kCyan) + kVertical + ' ' + std::string(strings::kMagenta);
  row += PadTo(std::to_string(wins), kWinsWidth);
  row += std::string(strings::kCyan) + kVertical + ' ';
  row += games;
  if (games_shown < kGameListWidth) row.append(kGameListWidth - games_shown, ' ');
  row += std::string(strings::kCyan) + kVertical;
  return row;
}

void SortByPoints(std::span<data::UserRecord> slots, int16_t count) {
  SelectionSort(slots, count, [](const data::UserRecord& a, const data::UserRecord& b) {
    return a.TotalPoints < b.TotalPoints;
  });
}

void SortGameSlots(std::span<int32_t> slots, int16_t count) {
  SelectionSort(slots, count, [](int32_t a, int32_t b) { return a < b; });
}

void WriteTopTen(call::CallState& cs) {
  // Slot 1 is `slots`[0]; a default record is the blank one.
  std::array<data::UserRecord, kTopTenSlots> slots{};

  // The user file stays locked until the bulletin is complete.
  data::SharedRecordFile users(cs, removal::OpenUserFile());
  data::ForEachRecord(users.File(), users.RecordCount(), [&](int32_t, const uint8_t* bytes) {
    // Only a record that enters the list is decoded whole.
    const bool caller = data::HasUserName(bytes, cs.CurrentUser.UserName);
    const int16_t points = caller ? cs.CurrentUser.TotalPoints : data::StoredTotalPoints(bytes);
    if (points >= slots[0].TotalPoints) {
      slots[0] = caller ? cs.CurrentUser : data::DecodeUserRecord(bytes);
      SortByPoints(slots, kTopTenSlots);
    }
    return true;
  });

  // The bulletin is built whole and written with one write.
  std::string text;
  AddLine(text, std::string(strings::kBold) + std::string(strings::kGreen) +
                    "                           Top Ten Players in " + std::string(strings::kRed) +
                    "VORLAN");
  AddLine(text, std::string(strings::kBlue) +
                    "       Name              total pts  wins  Involved in game #'s");
  AddLine(text, std::string(strings::kCyan) + TopTenBorder(kTopLeft, kTopJoin, kTopRight));
  for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) AddLine(text, Row(*slot));
  AddLine(text,
          TopTenBorder(kBottomLeft, kBottomJoin, kBottomRight) + std::string(strings::kReset));

  WriteBulletin(cs, kTopTenFileName, text);
  users.Close();
}

}  // namespace vorlan::bulletins
