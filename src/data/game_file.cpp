// Loading and writing the game file.
#include "data/game_file.h"

#include <algorithm>

#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "platform/files.h"

namespace vorlan::data {

// Moves games between the game file and cs.GameTable. CountGames fills the table and
// GameFileChanged later compares the file with it, so CountGames must have run first; both work on
// the file inside one bracket. The turn questions look only at a decoded record.
platform::RecordFile OpenGameFile() {
  return platform::RecordFile::OpenOrCreate(platform::FindOrNameHere(kGameFileName),
                                            kGameRecordSize);
}

void CountGames(CallRecords& cs, const std::string& caller_name) {
  cs.OpenGameAvailable = false;
  SharedRecordFile games(cs, OpenGameFile());
  const auto count = static_cast<std::size_t>(
      std::clamp<int32_t>(games.RecordCount(), 0, static_cast<int32_t>(kGameTableSize)));
  ForEachRecord(games.File(), static_cast<int32_t>(count), [&](int32_t n, const uint8_t* bytes) {
    GameRecord& game = cs.GameTable[static_cast<std::size_t>(n)];
    game = DecodeGameRecord(bytes);
    if (IsOpenFor(game, caller_name)) cs.OpenGameAvailable = true;
    return true;
  });
  std::fill(cs.GameTable.begin() + static_cast<std::ptrdiff_t>(count), cs.GameTable.end(),
            GameRecord{});
  // One more than the games read: an empty file gives 1, three games give 4. GameFileChanged
  // compares with the same offset.
  cs.GameTableCount = static_cast<uint16_t>(count + 1);
}

bool GameFileChanged(CallRecords& cs) {
  SharedRecordFile games(cs, OpenGameFile());
  const auto count = static_cast<std::size_t>(
      std::clamp<int32_t>(games.RecordCount(), 0, static_cast<int32_t>(kGameTableSize)));
  if (count + 1 != cs.GameTableCount) return true;
  bool changed = false;
  ForEachRecord(games.File(), static_cast<int32_t>(count), [&](int32_t n, const uint8_t* bytes) {
    // Each record overwrites the flag, so the scan has to stop at the first difference, or a later
    // equal record would clear it.
    changed = DecodeGameRecord(bytes) != cs.GameTable[static_cast<std::size_t>(n)];
    return !changed;
  });
  return changed;
}

// Unlike StoreTurn, this does not search for a game that has moved, so the position must still be
// current.
void WriteGameRecord(CallRecords& cs, int32_t position, const GameRecord& record) {
  SharedRecordFile games(
      cs, platform::RecordFile::Open(platform::FindOrNameHere(kGameFileName), kGameRecordSize));
  games.WriteRecord(position, EncodeGameRecord(record).data());
}

bool IsTurnOf(const GameRecord& game, const std::string& name) {
  // With both words empty and both players present, it is the turn of both.
  if (game.PlayerOne == name && game.WordForTwo.Word.empty() && !game.PlayerTwo.empty()) {
    return true;
  }
  return game.PlayerTwo == name && game.WordForOne.Word.empty() && !game.PlayerOne.empty();
}

bool IsOpenFor(const GameRecord& game, const std::string& name) {
  return game.PlayerTwo.empty() && game.PlayerOne != name;
}

}  // namespace vorlan::data
