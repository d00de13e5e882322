// The door's note of what the league must hear: league.jnl, beside the data
// files. With the league on, the door appends one entry whenever a game
// starts, is claimed, has a turn, or ends, while it still holds the game
// file's lock for that change, so the note and the change are seen
// together; `vorlan league toss` turns the entries into messages and empties
// the file. Diffing vorlstat.dat could not tell an ended game from a purged
// one, nor who won.
//
// league.jnl is a file of 1357-byte records:
//
//   record 0, the header:  0  4  Magic "VLJN"
//                          4  4  NextSeq  uint32: the number the next entry gets
//                          (the rest zero)
//   every later record:    0  1  Kind     1 start, 2 claim, 3 turn, 4 end
//                          1  4  Seq      uint32, from the header
//                          5 676 Before   the game's record before the change (empty for a start)
//                        681 676 After    the record after it (for an end: the final record)
//
// The header is written before the entry, so a kill between the two costs
// a number, never reuses one; a partial last record is cut off. Writers and
// the toss take an exclusive lock on the file itself, inside the game file's
// lock (game file, then journal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/call_records.h"
#include "data/game_record.h"

namespace vorlan::league {

inline constexpr const char* kJournalFileName = "league.jnl";
inline constexpr std::size_t kJournalRecordSize = 1 + 4 + 2 * data::kGameRecordSize;

// An entry's kind, stored as its number (1 to 4).
using NoteKind = data::GameChange;

struct JournalEntry {
  NoteKind Kind = NoteKind::Start;
  uint32_t Seq = 0;
  data::GameRecord Before;
  data::GameRecord After;
};

// Appends one entry (taking and releasing the journal's lock).
void AppendJournal(NoteKind kind, const data::GameRecord* before, const data::GameRecord& after);

// The journal's lock (also the lock of league.not), held while the object
// lives: by a door while it appends, by the toss while it reads and empties
// the journal. Throws std::runtime_error when the journal cannot be opened.
class JournalLock {
 public:
  JournalLock();
  ~JournalLock();
  JournalLock(const JournalLock&) = delete;
  JournalLock& operator=(const JournalLock&) = delete;
  // Appends one entry, numbered next.
  void Append(NoteKind kind, const data::GameRecord* before, const data::GameRecord& after);
  // Every whole entry, in order.
  std::vector<JournalEntry> Entries();
  // Empties the journal (the header and its NextSeq stay) when every entry
  // is numbered up to `through`; otherwise leaves it as it is.
  void Clear(uint32_t through);

 private:
  int fd_ = -1;
};

// The league's one-line news for callers of this board, given at their next
// menu (league.not, lines of NAME TAB TEXT, replaced whole under the
// journal's lock). A notice the caller has waiting already is not added twice.
void AddNotice(const std::string& user, const std::string& text);
// Takes the caller's notices out of the file and answers them; none (they
// wait) when the journal cannot be opened.
std::vector<std::string> TakeNotices(const std::string& user);

}  // namespace vorlan::league
