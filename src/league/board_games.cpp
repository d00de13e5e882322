// The league's games on this board's files.
#include "league/board_games.h"

#include "bulletins/top_ten.h"
#include "bulletins/update_results.h"
#include "bulletins/winners_bulletin.h"
#include "bulletins/your_games.h"
#include "data/game_file.h"
#include "data/intent_log.h"
#include "data/record_chunks.h"
#include "data/user_file.h"
#include "data/user_record.h"
#include "league/league_journal.h"
#include "platform/paths.h"
#include "platform/spool_files.h"
#include "removal/remove_game.h"
#include "removal/shared_files.h"

namespace vorlan::league {

namespace {

constexpr int32_t kMostGameRecords = static_cast<int32_t>(data::kGameTableSize);

const std::string& Me(const BoardContext& b) {
  return b.config.Board;
}

// Where the record lies in the locked game file, or -1.
int32_t FindRecord(data::SharedRecordFile& games, const data::GameRecord& r) {
  const data::GameBytes want = EncodeGameRecord(r);
  int32_t found = -1;
  data::ForEachRecord(games.File(), games.RecordCount(), [&](int32_t n, const uint8_t* bytes) {
    if (EncodeGameRecord(data::DecodeGameRecord(bytes)) != want) return true;
    found = n;
    return false;
  });
  return found;
}

data::GameRecord LocalForm(const BoardContext& b, const GameMessage& id) {
  data::GameRecord r = id.Game;
  r.PlayerOne = LocalName(id.Game.PlayerOne, id.OneBoard, Me(b));
  r.PlayerTwo = id.TwoBoard.empty() ? "" : LocalName(id.Game.PlayerTwo, id.TwoBoard, Me(b));
  return r;
}

// The local record with the league's names for its players.
data::GameRecord LeagueForm(const LeagueGame& e, const data::GameRecord& local) {
  data::GameRecord r = local;
  r.PlayerOne = e.Id.Game.PlayerOne;
  r.PlayerTwo = e.Id.Game.PlayerTwo;
  return r;
}

const std::string& OtherBoard(const BoardContext& b, const LeagueGame& e) {
  return e.Id.OneBoard == Me(b) ? e.Id.TwoBoard : e.Id.OneBoard;
}

LeagueGame* GameByLocal(BoardContext& b, const data::GameRecord& local) {
  const data::GameBytes want = EncodeGameRecord(local);
  for (LeagueGame& e : b.state.Games) {
    if (EncodeGameRecord(e.Local) == want) return &e;
  }
  return nullptr;
}

std::string Describe(const GameMessage& g) {
  return g.Home + ":" + std::to_string(g.Serial);
}

// Player two guesses next: his word waits and he is there.
bool PlayerTwoToMove(const data::GameRecord& r) {
  return !r.PlayerTwo.empty() && !r.WordForTwo.Word.empty();
}

void Send(BoardContext& b, const LeagueGame& e, const std::string& to, MessageKind kind) {
  b.queue(to, kind, EncodeGameMessage(e.Id));
}

// Another board ended the game: it leaves this board's files as a local
// game's end does, through one intent record (data/intent_log.h) that makes
// the removal, the win and the winners' row whole or not at all; done again
// after that, it finds the game gone and changes nothing.
void EndLocally(BoardContext& b, data::SharedRecordFile& games, data::SharedRecordFile& users,
                const data::GameRecord& local, const data::GameRecord& final_record) {
  const int32_t at = FindRecord(games, local);
  if (at < 0) return;
  const bulletins::GameOutcome outcome = bulletins::OutcomeOf(final_record);
  data::IntentLog change(games.File(), users.File());
  removal::RemoveGameFromFiles(games, users, at, &change);
  // The winner's record as the removal leaves it, with his win; the later
  // write of a record in the change is the one that stays.
  const int32_t winner_at = FirstRecordNamed(users, outcome.Winner);
  if (winner_at >= 0) bulletins::CreditWinner(users, change, winner_at, at);
  const std::string trouble = bulletins::AddWinnersRowTo(change, outcome.Row);
  if (!trouble.empty()) b.log("winners' circle left as it is: " + trouble);
  for (const data::IntentLog::TextFailure& f : change.Commit()) {
    b.log("winners' circle " + f.path + " not written: error " + std::to_string(f.error));
  }
  b.bulletins_due = true;
}

void TakeEntry(BoardContext& b, const JournalEntry& j, bool followed,
               data::SharedRecordFile& games) {
  const bool written = followed || FindRecord(games, j.After) >= 0;
  switch (j.Kind) {
    case NoteKind::Start: {
      // A new open game of this board's caller: offered to the league.
      if (j.After.PlayerOne.find('@') != std::string::npos || GameByLocal(b, j.After)) return;
      if (!written) return;  // the door did not get to write it
      LeagueGame e;
      e.Id.Home = Me(b);
      e.Id.Serial = j.Seq;
      if (b.state.FindGame(e.Id.Home, e.Id.Serial)) return;
      e.Id.TurnsPerGame = b.cs.Settings.TurnsPerGame;
      e.Id.DaysKeep = b.cs.Settings.DaysKeepGames;
      e.Id.OneBoard = Me(b);
      e.Id.Game = j.After;
      e.Local = j.After;
      b.state.Games.push_back(e);
      Send(b, e, kEveryMember, MessageKind::Offer);
      return;
    }
    case NoteKind::Claim: {
      LeagueGame* e = GameByLocal(b, j.Before);
      if (e == nullptr || !written) return;
      e->Id.TwoBoard = Me(b);
      e->Id.Game.PlayerTwo = j.After.PlayerTwo;
      e->Local = j.After;
      if (e->Id.Home == Me(b)) {
        // Taken at home: the league hears it is gone, and the game stays between two
        // of this board's callers, outside the league.
        Send(b, *e, kEveryMember, MessageKind::Taken);
        b.state.DropGame(e->Id.Home, e->Id.Serial);
      } else {
        e->ClaimPending = true;
        Send(b, *e, e->Id.Home, MessageKind::Claim);
      }
      return;
    }
    case NoteKind::Turn: {
      LeagueGame* e = GameByLocal(b, j.Before);
      if (e == nullptr || !written) return;
      e->Local = j.After;
      e->Id.Game = LeagueForm(*e, j.After);
      if (!OtherBoard(b, *e).empty()) Send(b, *e, OtherBoard(b, *e), MessageKind::Turn);
      return;
    }
    case NoteKind::End: {
      LeagueGame* e = GameByLocal(b, j.Before);
      if (e == nullptr || FindRecord(games, j.Before) >= 0) return;
      e->Id.Game = LeagueForm(*e, j.After);
      Send(b, *e, OtherBoard(b, *e), MessageKind::End);
      b.state.DropGame(e->Id.Home, e->Id.Serial);
      return;
    }
  }
}

}  // namespace

std::string LocalName(const std::string& name, const std::string& board, const std::string& me) {
  if (board == me) return name.substr(0, data::kNameCapacity);
  const std::size_t room = data::kNameCapacity - 1 - board.size();
  return name.substr(0, room) + "@" + board;
}

void TakeJournal(BoardContext& b, data::SharedRecordFile& games) {
  {
    JournalLock journal;
    const std::vector<JournalEntry> entries = journal.Entries();
    uint32_t through = b.state.JournalThrough;
    uint32_t deferred = 0;  // the first end still to be made
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const JournalEntry& j = entries[i];
      if (j.Seq <= b.state.JournalThrough) continue;
      if (j.Seq > through) through = j.Seq;
      if (j.Kind == NoteKind::End) {
        // A later end of the same game as it stood (the turn played again
        // after a call was cut off before its end) is the one that counts.
        bool replayed = false;
        for (std::size_t k = i + 1; k < entries.size(); ++k) {
          replayed =
              replayed || (entries[k].Kind == NoteKind::End &&
                           EncodeGameRecord(entries[k].Before) == EncodeGameRecord(j.Before));
        }
        if (replayed) continue;
        // Noted but not yet made (the door is making it, or its call was
        // cut off first): kept for the next toss, and everything after it
        // taken again then, which changes nothing.
        if (GameByLocal(b, j.Before) != nullptr && FindRecord(games, j.Before) >= 0) {
          if (deferred == 0) deferred = j.Seq;
          continue;
        }
      }
      bool followed = false;
      const data::GameBytes after = EncodeGameRecord(j.After);
      for (std::size_t k = i + 1; k < entries.size() && !followed; ++k) {
        followed =
            entries[k].Kind != NoteKind::Start && EncodeGameRecord(entries[k].Before) == after;
      }
      TakeEntry(b, j, followed, games);
    }
    b.state.JournalThrough = deferred != 0 ? deferred - 1 : through;
    // Emptied only once the state that has them is saved (the toss does that
    // before it applies anything): until then the entries are kept, and taken
    // again harmlessly.
  }
  // A copy gone without a note: purged here (the home board judges its games'
  // inactivity), or taken with an inactive caller. The other board is told.
  std::vector<std::pair<std::string, uint32_t>> gone;
  for (LeagueGame& e : b.state.Games) {
    if (FindRecord(games, e.Local) >= 0) continue;
    const bool open = e.Id.TwoBoard.empty();
    if (e.Id.Home == Me(b) || !open) {
      const std::string to = open ? std::string(kEveryMember) : OtherBoard(b, e);
      if (!to.empty()) Send(b, e, to, MessageKind::Purged);
    }
    gone.emplace_back(e.Id.Home, e.Id.Serial);
  }
  for (const auto& [home, serial] : gone) b.state.DropGame(home, serial);
}

namespace {

// Makes a game's noted change of vorlstat.dat; done again, it changes
// nothing more. Answers false when the game is to be dropped (removed).
bool MakeChange(BoardContext& b, LeagueGame& e, data::SharedRecordFile& games,
                data::SharedRecordFile& users) {
  switch (e.Change) {
    case FileChange::None:
      return true;
    case FileChange::Write: {
      const int32_t at = FindRecord(games, e.Prior);
      if (at >= 0) games.WriteRecord(at, EncodeGameRecord(e.Local).data());
      break;
    }
    case FileChange::Append: {
      const int32_t count = games.RecordCount();
      if (FindRecord(games, e.Local) < 0 && count < kMostGameRecords)
        games.WriteRecord(count, EncodeGameRecord(e.Local).data());
      break;
    }
    case FileChange::Remove: {
      const int32_t at = FindRecord(games, e.Local);
      if (at >= 0) removal::RemoveGameFromFiles(games, users, at);
      b.bulletins_due = true;
      return false;
    }
  }
  e.Change = FileChange::None;
  b.bulletins_due = true;
  return true;
}

// The state first (saved, with the change noted), then the file.
void Change(BoardContext& b, LeagueGame& e, FileChange change, data::SharedRecordFile& games,
            data::SharedRecordFile& users) {
  e.Change = change;
  const std::string home = e.Id.Home;
  const uint32_t serial = e.Id.Serial;
  b.save();
  LeagueGame* again = b.state.FindGame(home, serial);
  if (again != nullptr && !MakeChange(b, *again, games, users)) b.state.DropGame(home, serial);
}

}  // namespace

void ResumeChanges(BoardContext& b, data::SharedRecordFile& games, data::SharedRecordFile& users) {
  std::vector<std::pair<std::string, uint32_t>> drop;
  for (LeagueGame& e : b.state.Games) {
    if (!MakeChange(b, e, games, users)) drop.emplace_back(e.Id.Home, e.Id.Serial);
  }
  for (const auto& [home, serial] : drop) b.state.DropGame(home, serial);
}

void ApplyGameMessage(BoardContext& b, const std::string& origin, MessageKind kind,
                      const GameMessage& g, data::SharedRecordFile& games,
                      data::SharedRecordFile& users) {
  LeagueGame* e = b.state.FindGame(g.Home, g.Serial);
  const int32_t at = e != nullptr ? FindRecord(games, e->Local) : -1;
  switch (kind) {
    case MessageKind::Offer: {
      if (origin != g.Home || g.OneBoard != g.Home || !g.TwoBoard.empty() || g.Home == Me(b)) {
        b.log("offer " + Describe(g) + " from " + origin + " refused: not its own open game");
        return;
      }
      if (e != nullptr) return;  // had it already
      if (games.RecordCount() >= kMostGameRecords) {
        b.log("offer " + Describe(g) + " not kept: the game file is full");
        return;
      }
      LeagueGame fresh;
      fresh.Id = g;
      fresh.Local = LocalForm(b, g);
      b.state.Games.push_back(fresh);
      Change(b, b.state.Games.back(), FileChange::Append, games, users);
      return;
    }
    case MessageKind::Claim: {
      if (g.Home != Me(b) || g.TwoBoard != origin) {
        b.log("claim " + Describe(g) + " from " + origin + " refused: not for a game of ours");
        return;
      }
      if (e == nullptr || at < 0) {
        // Gone meanwhile (ended, purged or taken here): the claimant removes his copy.
        b.queue(origin, MessageKind::Purged, EncodeGameMessage(g));
        return;
      }
      if (!e->Id.TwoBoard.empty()) {
        // The first claim this board received won; a repeat of it changes nothing.
        if (e->Id.TwoBoard == origin && e->Id.Game.PlayerTwo == g.Game.PlayerTwo) return;
        b.queue(origin, MessageKind::Taken, EncodeGameMessage(e->Id));
        return;
      }
      e->Id.TwoBoard = origin;
      e->Id.Game.PlayerTwo = g.Game.PlayerTwo;
      e->Prior = e->Local;
      e->Local.PlayerTwo = LocalName(g.Game.PlayerTwo, origin, Me(b));
      Send(b, *e, kEveryMember, MessageKind::Taken);
      Change(b, *e, FileChange::Write, games, users);
      return;
    }
    case MessageKind::Taken: {
      if (origin != g.Home || e == nullptr) return;
      if (g.TwoBoard == Me(b) && e->Id.TwoBoard == Me(b) &&
          g.Game.PlayerTwo == e->Id.Game.PlayerTwo) {
        e->ClaimPending = false;  // ours
        return;
      }
      if (at >= 0 && e->Id.TwoBoard == Me(b)) {
        // This board's caller claimed it too late: his points stay, the game goes.
        AddNotice(e->Local.PlayerTwo, LocalName(g.Game.PlayerTwo, g.TwoBoard, Me(b)) + " got " +
                                          e->Local.PlayerOne +
                                          "'s game first; your points stay yours.");
      }
      Change(b, *e, FileChange::Remove, games, users);
      return;
    }
    case MessageKind::Turn:
    case MessageKind::End: {
      if (e == nullptr || at < 0) return;
      const data::GameRecord now = e->Local;
      const bool two_moves = PlayerTwoToMove(now);
      const std::string& mover = two_moves ? e->Id.TwoBoard : e->Id.OneBoard;
      if (origin != mover || mover == Me(b) || e->Id.TwoBoard.empty() ||
          g.TwoBoard != e->Id.TwoBoard || g.Game.PlayerTwo != e->Id.Game.PlayerTwo) {
        b.log(std::string(kind == MessageKind::End ? "end " : "turn ") + Describe(g) + " from " +
              origin + " refused: not that board's move");
        return;
      }
      // Only the mover's side of the game comes from the message.
      data::GameRecord next = now;
      const int16_t before_words = two_moves ? now.PlayerTwoWords : now.PlayerOneWords;
      const int16_t words = two_moves ? g.Game.PlayerTwoWords : g.Game.PlayerOneWords;
      if (words < before_words || words > before_words + 1) {
        b.log("turn " + Describe(g) + " from " + origin +
              " ignored: already applied or out of step");
        return;
      }
      if (two_moves) {
        next.PlayerTwoScore = g.Game.PlayerTwoScore;
        next.PlayerTwoDate = g.Game.PlayerTwoDate;
        next.PlayerTwoDay = g.Game.PlayerTwoDay;
        next.PlayerTwoWords = g.Game.PlayerTwoWords;
      } else {
        next.PlayerOneScore = g.Game.PlayerOneScore;
        next.PlayerOneDate = g.Game.PlayerOneDate;
        next.PlayerOneDay = g.Game.PlayerOneDay;
        next.PlayerOneWords = g.Game.PlayerOneWords;
      }
      next.WordForTwo = g.Game.WordForTwo;
      next.WordForOne = g.Game.WordForOne;
      if (kind == MessageKind::End) {
        b.state.DropGame(g.Home, g.Serial);
        EndLocally(b, games, users, now, next);
        return;
      }
      if (words == before_words && next == now) return;  // a repeat
      e->Prior = now;
      e->Local = next;
      e->Id.Game = LeagueForm(*e, next);
      Change(b, *e, FileChange::Write, games, users);
      return;
    }
    case MessageKind::Purged: {
      if (e == nullptr) return;
      if (origin != e->Id.Home && origin != e->Id.TwoBoard) return;
      if (at >= 0 && e->ClaimPending && e->Id.TwoBoard == Me(b)) {
        AddNotice(e->Local.PlayerTwo,
                  e->Local.PlayerOne + "'s game had gone from its board; your points stay yours.");
      }
      Change(b, *e, FileChange::Remove, games, users);
      return;
    }
    default:
      return;
  }
}

void FinishBoardWork(BoardContext& b) {
  if (b.bulletins_due) {
    platform::RecordFile games = data::OpenGameFile();
    bulletins::WriteScoreBoard(b.cs, games);
    bulletins::WriteTopTen(b.cs);
    b.bulletins_due = false;
  }
}

}  // namespace vorlan::league
