// Checking the data files, and mending them by the door's own rules.
#include "upkeep/data_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "bulletins/your_games.h"
#include "data/game_file.h"
#include "data/game_record.h"
#include "data/intent_log.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_record.h"
#include "doorkit/drop_files.h"
#include "platform/files.h"
#include "platform/whole_file.h"

namespace vorlan::upkeep {

namespace {

// A name as a line can show it: control codes as ^A and the like.
std::string Shown(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // A plain char may be signed, so without the cast a byte above 127 could be negative and pass
    // for a control code.
    const auto b = static_cast<unsigned char>(c);
    if (b < 32) {
      // Adding 64 gives the letter of the control key: 7 becomes ^G and 0 becomes ^@.
      out += '^';
      out += static_cast<char>(b + 64);
    } else if (b == 127) {
      out += "^?";
    } else {
      out += c;
    }
  }
  return out;
}

// Asks the same function the mending uses, so both agree on what a control code is.
bool HasControlCodes(const std::string& name) {
  return doorkit::WithoutControlCodes(name) != name;
}

std::string UserLabel(const std::string& file, std::size_t n, const data::UserRecord& u) {
  return file + " record " + std::to_string(n + 1) + " (" + Shown(u.UserName) + ")";
}

std::string GameLabel(const std::string& file, std::size_t g, const data::GameRecord& game) {
  return file + " game " + std::to_string(g + 1) + " (" + Shown(game.PlayerOne) + " v " +
         Shown(game.PlayerTwo) + ")";
}

bool PlaysIn(const data::GameRecord& game, const std::string& name) {
  // An open game has an empty player two, which must not match a user record with an empty name.
  return !name.empty() && (game.PlayerOne == name || game.PlayerTwo == name);
}

// The bytes after the last whole record, reported (and with `log` cut off).
void CheckTail(platform::RecordFile& file, data::IntentLog* log, DataCheck& out) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file.Path(), ec);
  if (ec) return;
  const auto size = file.RecordSize();
  const auto extra = bytes % size;
  if (extra == 0) return;
  out.Problems.push_back(file.Path() + ": " + std::to_string(extra) +
                         " bytes after its last whole record (a record not whole)");
  if (log == nullptr) return;
  // Goes through the log, so the cut is made together with the other repairs at Commit.
  log->CutAt(file, static_cast<int64_t>(bytes - extra));
  out.Repairs.push_back("cut " + file.Path() + " to its " + std::to_string(bytes / size) +
                        " whole records");
}

// Kept in file order, since a user's slot holds the 0-based place of a game in this vector.
std::vector<data::GameRecord> ReadGames(const platform::RecordFile& file) {
  std::vector<data::GameRecord> all;
  data::ForEachRecord(file, file.RecordCount(), [&](int32_t, const uint8_t* bytes) {
    all.push_back(data::DecodeGameRecord(bytes));
    return true;
  });
  return all;
}

// `league`: the board is in a league, whose other boards' open games have no
// player here.
void Examine(platform::RecordFile& game_file, platform::RecordFile* user_file, data::IntentLog* log,
             bool league, DataCheck& out) {
  CheckTail(game_file, log, out);
  if (user_file != nullptr) CheckTail(*user_file, log, out);
  std::vector<data::GameRecord> games = ReadGames(game_file);
  std::vector<data::UserRecord> users;
  std::vector<int16_t> stored_counts;
  if (user_file != nullptr) {
    // One pass: each record and the game count as stored (which the record clamps).
    data::ForEachRecord(*user_file, user_file->RecordCount(), [&](int32_t, const uint8_t* bytes) {
      users.push_back(data::DecodeUserRecord(bytes));
      stored_counts.push_back(data::StoredGameCount(bytes));
      return true;
    });
  }
  const std::string& gpath = game_file.Path();
  const std::string upath = user_file != nullptr ? user_file->Path() : std::string();
  const auto game_count = static_cast<int32_t>(games.size());

  // The users' lists.
  std::map<std::string, std::vector<std::size_t>> by_name;
  // Records sharing a name are kept in file order, so front() is the first one, the one the door
  // finds.
  for (std::size_t i = 0; i < users.size(); ++i) by_name[users[i].UserName].push_back(i);
  for (std::size_t i = 0; i < users.size(); ++i) {
    const data::UserRecord& u = users[i];
    const std::string label = UserLabel(upath, i, u);
    if (HasControlCodes(u.UserName)) out.Problems.push_back(label + ": a name with control codes");
    // The stored count, not u.GameCount, since decoding has already clamped that and a bad value
    // would not show.
    const int16_t count = stored_counts[i];
    if (count < 0 || count > static_cast<int16_t>(data::kGameSlotCount)) {
      out.Problems.push_back(label + ": a game count of " + std::to_string(count) +
                             ", outside 0 to 75 (a record not whole)");
    }
    std::vector<int32_t> seen;
    for (std::size_t j = 0; j < data::ListedSlots(count); ++j) {
      const int32_t v = u.GameSlots[j];
      const std::string slot = label + ": slot " + std::to_string(j + 1);
      // The range test has to come first, as the next one indexes games with v. A slot gets one
      // report at most, for the first fault that fits.
      if (v < 0 || v >= game_count) {
        out.Problems.push_back(slot + " names no game (" + std::to_string(v) + ")");
      } else if (!PlaysIn(games[static_cast<std::size_t>(v)], u.UserName)) {
        out.Problems.push_back(slot + " names game " + std::to_string(v + 1) +
                               ", which is not his");
      } else if (std::find(seen.begin(), seen.end(), v) != seen.end()) {
        out.Problems.push_back(slot + " names game " + std::to_string(v + 1) + " a second time");
      }
      seen.push_back(v);
    }
  }

  // The games, against their players' lists.
  auto lists = [&](std::size_t i, int32_t g) {
    // Only the slots within the count are searched; a number left beyond it does not list the
    // game.
    const data::UserRecord& u = users[i];
    const auto end =
        u.GameSlots.begin() + static_cast<std::ptrdiff_t>(data::ListedSlots(u.GameCount));
    return std::find(u.GameSlots.begin(), end, g) != end;
  };
  for (std::size_t g = 0; g < games.size(); ++g) {
    const data::GameRecord& game = games[g];
    const std::string label = GameLabel(gpath, g, game);
    if (HasControlCodes(game.PlayerOne) || HasControlCodes(game.PlayerTwo)) {
      out.Problems.push_back(label + ": a player's name with control codes");
    }
    bool any_record = false;
    for (const std::string* p : {&game.PlayerOne, &game.PlayerTwo}) {
      if (p->empty()) continue;
      const auto found = by_name.find(*p);
      // A player without a record is passed over here; the game is reported below only when
      // neither has one.
      if (found == by_name.end()) continue;
      any_record = true;
      if (!lists(found->second.front(), static_cast<int32_t>(g))) {
        out.Problems.push_back(label + ": not in the list of " + Shown(*p));
      }
    }
    // On a board of a league, another board's open game has no player here.
    const bool other_boards = league && game.PlayerOne.find('@') != std::string::npos;
    // Without a user file no player could have a record, and each game would be reported.
    if (!any_record && user_file != nullptr && !other_boards) {
      out.Problems.push_back(label + ": neither player has a user record (left for the purge)");
    }
  }
  // The check alone ends here. Below, games and users are mended in memory and written through the
  // log, names first, because whose game it is is decided by comparing names.
  if (log == nullptr || user_file == nullptr) return;

  // Mending. Names first: a name loses its control codes unless another user
  // already has the name that makes.
  std::map<std::string, std::string> renamed;
  for (std::size_t i = 0; i < users.size(); ++i) {
    const std::string clean = doorkit::WithoutControlCodes(users[i].UserName);
    if (clean == users[i].UserName) continue;
    if (by_name.count(clean) != 0 || clean.empty()) {
      out.Repairs.push_back("left " + UserLabel(upath, i, users[i]) + ": another user is " +
                            Shown(clean));
      continue;
    }
    renamed[users[i].UserName] = clean;
    // Claims the new name, so a later, different name that cleans to the same one is left alone,
    // and gives the front() test further down a record to find for the renamed user.
    by_name[clean].push_back(i);
  }
  for (std::size_t g = 0; g < games.size(); ++g) {
    data::GameRecord game = games[g];
    for (std::string* p : {&game.PlayerOne, &game.PlayerTwo}) {
      // A renamed user's games follow him: with D^GAN now DAN, they say DAN too. The name of a
      // user left as he is stays unchanged, or his game would pass to the other user; a name with
      // no record is just cleaned.
      const auto r = renamed.find(*p);
      if (r != renamed.end()) {
        *p = r->second;
      } else if (by_name.count(*p) == 0) {
        *p = doorkit::WithoutControlCodes(*p);
      }
    }
    if (game == games[g]) continue;
    // Kept in step with what is written, because the lists below are checked against the new
    // names.
    games[g] = game;
    log->WriteAt(game_file, static_cast<int64_t>(g * data::kGameRecordSize),
                 EncodeGameRecord(game).data(), data::kGameRecordSize);
    out.Repairs.push_back("wrote " + GameLabel(gpath, g, game) + " without control codes");
  }
  for (std::size_t i = 0; i < users.size(); ++i) {
    data::UserRecord u = users[i];
    const auto r = renamed.find(u.UserName);
    if (r != renamed.end()) u.UserName = r->second;
    // A negative count turns into a huge number in the cast, so it differs from its bound of 0
    // just as 80 differs from 75.
    if (data::ListedSlots(stored_counts[i]) != static_cast<std::size_t>(stored_counts[i])) {
      // A count outside 0..75 is taken as the nearest bound.
      u.GameCount = static_cast<int16_t>(data::ListedSlots(stored_counts[i]));
    }
    // A slot naming a game of other players goes, as one naming no game does.
    for (std::size_t j = 0; j < data::ListedSlots(u.GameCount); ++j) {
      const int32_t v = u.GameSlots[j];
      if (v >= 0 && v < game_count && !PlaysIn(games[static_cast<std::size_t>(v)], u.UserName)) {
        // Only emptied here; RepairGameList then drops the empty slot.
        u.GameSlots[j] = -1;
      }
    }
    // A second slot naming the same game goes too.
    for (std::size_t j = 0; j < data::ListedSlots(u.GameCount); ++j) {
      for (std::size_t k = 0; k < j; ++k) {
        // The earlier slot stays and the later one is emptied: 0, 1, 0 becomes 0, 1, -1. The test
        // for >= 0 keeps slots already empty out of the comparison.
        if (u.GameSlots[j] >= 0 && u.GameSlots[k] == u.GameSlots[j]) u.GameSlots[j] = -1;
      }
    }
    std::vector<int32_t> own;
    // Only the first record of a name is the user's; the door never finds a second.
    if (by_name[u.UserName].front() == i) {
      for (std::size_t g = 0; g < games.size(); ++g) {
        if (PlaysIn(games[g], u.UserName)) own.push_back(static_cast<int32_t>(g));
      }
    }
    // With the games ANN v BOB, BOB v CAL and CAL v ANN, a list of CAL's holding 2, 0 has become
    // 2, -1 by now; own is 1, 2, and the list ends as 2, 1.
    bulletins::RepairGameList(u, own, game_count);
    // The stored count is compared as well, since users[i] holds the clamped one and a record
    // wrong only in its count would look unchanged.
    if (u == users[i] && stored_counts[i] == u.GameCount) continue;
    log->WriteAt(*user_file, static_cast<int64_t>(i * data::kUserRecordSize),
                 EncodeUserRecord(u).data(), data::kUserRecordSize);
    out.Repairs.push_back("wrote " + UserLabel(upath, i, u) + " with its list mended");
  }
}

}  // namespace

DataCheck CheckDataFiles(call::CallState& cs, bool repair) {
  DataCheck out;
  const std::string game_path = platform::FindFile(data::kGameFileName);
  const std::string user_path = platform::FindFile(data::kUserFileName);
  if (game_path.empty()) {
    // A missing game file ends the check; a missing user file does not, and then only the game
    // file is examined.
    out.Readable = false;
    return out;
  }
  const std::string intent = data::IntentPathFor(game_path);
  // Noted before any lock is taken, because entering the brackets below may remove the record.
  const bool pending = platform::EntryExists(intent);
  if (pending) out.Problems.push_back(intent + ": a change left unfinished by a door cut off");

  // The check alone opens the files without the brackets and passes no log, so it leaves an
  // unfinished change as it is.
  if (!repair) {
    platform::RecordFile games = platform::RecordFile::Open(game_path, data::kGameRecordSize);
    std::optional<platform::RecordFile> users;
    if (!user_path.empty()) users = platform::RecordFile::Open(user_path, data::kUserRecordSize);
    Examine(games, users ? &*users : nullptr, nullptr, cs.LeagueOn, out);
    return out;
  }

  // Under the locks, the game file's first; entering the brackets completes
  // an unfinished change before anything is read.
  data::SharedRecordFile games(cs, platform::RecordFile::Open(game_path, data::kGameRecordSize));
  if (user_path.empty()) {
    // Without a user file Examine returns before the mending, but it may still have cut a partial
    // record, so a log is needed and has to be committed.
    data::IntentLog log(games.File());
    Examine(games.File(), nullptr, &log, cs.LeagueOn, out);
    log.Commit();
  } else {
    data::SharedRecordFile users(cs, platform::RecordFile::Open(user_path, data::kUserRecordSize));
    // The record was there before the locks and is gone now, so entering them has dealt with it.
    if (pending && !platform::EntryExists(intent)) {
      out.Repairs.push_back("completed the change " + intent + " held");
    }
    data::IntentLog log(games.File(), users.File());
    Examine(games.File(), &users.File(), &log, cs.LeagueOn, out);
    log.Commit();
  }
  return out;
}

}  // namespace vorlan::upkeep
