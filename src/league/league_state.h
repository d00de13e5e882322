// What a board's tosser keeps between tosses, in league.dat beside the
// door's data files: for each neighbour (a member has one, the hub; the hub
// has every member) the link's numbering, the messages not yet
// acknowledged and those waiting for a gap; and for each league game this
// board holds a copy of, who plays it from where and the record as this
// board last left it.
//
// league.dat, field by field (little-endian; a "blob" is a uint32 length and
// that many bytes, a "text" a length byte and the bytes):
//
//   Magic "VLST", Version uint8 (1)
//   NextOriginSeq uint32, JournalThrough uint32, LastToss int64, PacketCounter uint32
//   LinkCount uint32, then per link:
//     Board text, Name text, NextOut uint32, InThrough uint32, AckDue uint8,
//     LastHeard int64, LastAckSent int64,
//     OutboxCount uint32, per entry: LinkSeq uint32, LastSent int64, Message blob
//     HeldCount uint32, per entry: LinkSeq uint32, Message blob
//   GameCount uint32, then per game: a game message body blob (message.h),
//     ClaimPending uint8, Local record blob (676 bytes), Change uint8,
//     Prior record blob (676 bytes)
//   StandingCount uint32, per board: Board text, rows blob (message.h, with boards)
//   StandingSent blob (the last Standing this member sent)
//
// The file is replaced whole (a temporary file, synced, renamed), after the
// files it describes have been written, so a toss killed at any moment
// leaves the old state or the new; everything a toss does is idempotent, so
// doing it again after the old state is harmless.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "league/message.h"

namespace vorlan::league {

inline constexpr const char* kStateFileName = "league.dat";

struct OutboxEntry {
  uint32_t LinkSeq = 0;
  int64_t LastSent = 0;  // 0: not sent yet
  std::string Bytes;     // the encoded message
};

struct Link {
  std::string Board;
  std::string Name;        // its league name, as last heard
  uint32_t NextOut = 1;    // the LinkSeq the next message to it gets
  uint32_t InThrough = 0;  // every LinkSeq from it up to this one is applied
  bool AckDue = false;     // something arrived since the last Ack
  int64_t LastHeard = 0;
  int64_t LastAckSent = 0;
  std::vector<OutboxEntry> Outbox;       // unacknowledged, in LinkSeq order
  std::map<uint32_t, std::string> Held;  // arrived past a gap, by LinkSeq
};

// A change of vorlstat.dat the toss is making for a league game. It is put
// in the state, and the state saved, before the file changes, so a toss
// killed in between finds it and finishes it (each is idempotent).
enum class FileChange : uint8_t {
  None = 0,
  Write = 1,   // the record Prior becomes Local
  Append = 2,  // Local is added at the end, unless it is there
  Remove = 3,  // Local is taken out of the game file and every list
};

struct LeagueGame {
  GameMessage Id;  // Home, Serial, settings and both boards; Game as last sent or applied
  bool ClaimPending = false;  // this board's caller claimed it; the home board has not answered
  data::GameRecord Local;     // the record in vorlstat.dat as this board last left it
  FileChange Change = FileChange::None;
  data::GameRecord Prior;  // for a Write: the record it replaces
};

struct LeagueState {
  uint32_t NextOriginSeq = 1;
  uint32_t JournalThrough = 0;
  int64_t LastToss = 0;
  uint32_t PacketCounter = 0;
  std::vector<Link> Links;
  std::vector<LeagueGame> Games;
  std::map<std::string, std::string> Standings;  // hub: each member's rows, encoded
  std::string StandingSent;

  Link& LinkTo(const std::string& board);
  Link* FindLink(const std::string& board);
  LeagueGame* FindGame(const std::string& home, uint32_t serial);
  void DropGame(const std::string& home, uint32_t serial);
};

std::string EncodeState(const LeagueState& s);
std::optional<LeagueState> DecodeState(const std::string& bytes);

// Loads league.dat from the current directory: a fresh state when there is
// none; nothing when it is there but unreadable (the toss then stops rather
// than start the league's numbering again).
std::optional<LeagueState> LoadState();
// Replaces league.dat; false when it cannot be written.
bool SaveState(const LeagueState& s);

}  // namespace vorlan::league
