// league.dat: encoding, decoding and replacing it whole.
#include "league/league_state.h"

#include <algorithm>

#include "data/user_record.h"
#include "league/league_config.h"
#include "league/wire_bytes.h"
#include "platform/paths.h"
#include "platform/spool_files.h"
#include "platform/whole_file.h"

namespace vorlan::league {

namespace {

constexpr const char* kStateMagic = "VLST";
constexpr uint8_t kStateVersion = 1;
// At most 1 GiB is read for the whole file, and 16 MiB is the limit passed for each blob in it.
constexpr std::size_t kMostStateBytes = 1u << 30;
constexpr std::size_t kMostBlob = 1u << 24;

}  // namespace

// The pointer leads into the Links vector and is good only until a link is added or removed.
Link* LeagueState::FindLink(const std::string& board) {
  for (Link& l : Links) {
    if (l.Board == board) return &l;
  }
  return nullptr;
}

// Adds the link when the board is new, with its numbering at the defaults (NextOut 1, InThrough
// 0). Adding may move the vector, so a reference from an earlier call must not be kept across a
// call for another board.
Link& LeagueState::LinkTo(const std::string& board) {
  if (Link* l = FindLink(board)) return *l;
  Links.push_back(Link{});
  Links.back().Board = board;
  return Links.back();
}

// Home and serial together name a game; a match on the serial alone is not enough.
LeagueGame* LeagueState::FindGame(const std::string& home, uint32_t serial) {
  for (LeagueGame& g : Games) {
    if (g.Id.Home == home && g.Id.Serial == serial) return &g;
  }
  return nullptr;
}

// Does nothing when there is no such game. Otherwise pointers from FindGame may no longer point at
// the same game.
void LeagueState::DropGame(const std::string& home, uint32_t serial) {
  std::erase_if(Games,
                [&](const LeagueGame& g) { return g.Id.Home == home && g.Id.Serial == serial; });
}

// Writes the fields in exactly the order DecodeState reads them. Nothing in the bytes names a
// field, so a change of layout has to be made in both, with a new kStateVersion, or an old file
// would be read wrongly.
std::string EncodeState(const LeagueState& s) {
  Writer w;
  w.Raw(kStateMagic);
  w.U8(kStateVersion);
  w.U32(s.NextOriginSeq);
  w.U32(s.JournalThrough);
  w.U64(static_cast<uint64_t>(s.LastToss));
  w.U32(s.PacketCounter);
  w.U32(static_cast<uint32_t>(s.Links.size()));
  for (const Link& l : s.Links) {
    w.Text(l.Board, kBoardIdCapacity);
    w.Text(l.Name, kLeagueNameCapacity);
    w.U32(l.NextOut);
    w.U32(l.InThrough);
    w.U8(l.AckDue ? 1 : 0);
    w.U64(static_cast<uint64_t>(l.LastHeard));
    w.U64(static_cast<uint64_t>(l.LastAckSent));
    w.U32(static_cast<uint32_t>(l.Outbox.size()));
    for (const OutboxEntry& e : l.Outbox) {
      w.U32(e.LinkSeq);
      w.U64(static_cast<uint64_t>(e.LastSent));
      w.Blob(e.Bytes);
    }
    w.U32(static_cast<uint32_t>(l.Held.size()));
    // The map gives its entries by rising number, so equal states encode to equal bytes.
    for (const auto& [seq, bytes] : l.Held) {
      w.U32(seq);
      w.Blob(bytes);
    }
  }
  w.U32(static_cast<uint32_t>(s.Games.size()));
  for (const LeagueGame& g : s.Games) {
    w.Blob(EncodeGameMessage(g.Id));
    w.U8(g.ClaimPending ? 1 : 0);
    const data::GameBytes local = EncodeGameRecord(g.Local);
    w.Blob(std::string_view(reinterpret_cast<const char*>(local.data()), local.size()));
    w.U8(static_cast<uint8_t>(g.Change));
    const data::GameBytes prior = EncodeGameRecord(g.Prior);
    w.Blob(std::string_view(reinterpret_cast<const char*>(prior.data()), prior.size()));
  }
  w.U32(static_cast<uint32_t>(s.Standings.size()));
  for (const auto& [board, rows] : s.Standings) {
    w.Text(board, kBoardIdCapacity);
    w.Blob(rows);
  }
  w.Blob(s.StandingSent);
  return std::move(w.Bytes());
}

// Decodes all or nothing. The reader remembers a failure, so fields are read without a check each
// and judged once at the end.
std::optional<LeagueState> DecodeState(const std::string& bytes) {
  Reader in(bytes);
  LeagueState s;
  if (in.Take(4) != kStateMagic || in.U8() != kStateVersion) return std::nullopt;
  s.NextOriginSeq = in.U32();
  s.JournalThrough = in.U32();
  s.LastToss = static_cast<int64_t>(in.U64());
  s.PacketCounter = in.U32();
  const uint32_t links = in.U32();
  // The count comes from the file and may be damaged. Testing Failed() on each round ends the loop
  // once the data runs out, even if the count says four billion.
  for (uint32_t i = 0; i < links && !in.Failed(); ++i) {
    Link l;
    l.Board = in.Text(kBoardIdCapacity);
    l.Name = in.Text(kLeagueNameCapacity);
    l.NextOut = in.U32();
    l.InThrough = in.U32();
    l.AckDue = in.U8() != 0;
    l.LastHeard = static_cast<int64_t>(in.U64());
    l.LastAckSent = static_cast<int64_t>(in.U64());
    const uint32_t out = in.U32();
    for (uint32_t j = 0; j < out && !in.Failed(); ++j) {
      OutboxEntry e;
      e.LinkSeq = in.U32();
      e.LastSent = static_cast<int64_t>(in.U64());
      e.Bytes = in.Blob(kMostBlob);
      l.Outbox.push_back(std::move(e));
    }
    const uint32_t held = in.U32();
    for (uint32_t j = 0; j < held && !in.Failed(); ++j) {
      const uint32_t seq = in.U32();
      l.Held[seq] = in.Blob(kMostBlob);
    }
    s.Links.push_back(std::move(l));
  }
  const uint32_t games = in.U32();
  for (uint32_t i = 0; i < games && !in.Failed(); ++i) {
    LeagueGame g;
    std::string why;
    auto id = DecodeGameMessage(in.Blob(kMostBlob), why);
    g.ClaimPending = in.U8() != 0;
    const std::string local = in.Blob(kMostBlob);
    const uint8_t change = in.U8();
    const std::string prior = in.Blob(kMostBlob);
    // DecodeGameRecord gets a bare pointer and no length, so both blobs must be exactly one record
    // long before it is called. A change above 3 has no FileChange value. The reason in `why` is
    // not passed on.
    if (!id || local.size() != data::kGameRecordSize || prior.size() != data::kGameRecordSize ||
        change > 3)
      return std::nullopt;
    g.Id = std::move(*id);
    g.Local = data::DecodeGameRecord(reinterpret_cast<const uint8_t*>(local.data()));
    g.Change = static_cast<FileChange>(change);
    g.Prior = data::DecodeGameRecord(reinterpret_cast<const uint8_t*>(prior.data()));
    s.Games.push_back(std::move(g));
  }
  const uint32_t standings = in.U32();
  for (uint32_t i = 0; i < standings && !in.Failed(); ++i) {
    std::string board = in.Text(kBoardIdCapacity);
    s.Standings[board] = in.Blob(kMostBlob);
  }
  s.StandingSent = in.Blob(kMostBlob);
  // Bytes left over are refused like missing ones, so a file that does not fit the layout exactly
  // is never taken for a state.
  if (in.Failed() || !in.AtEnd()) return std::nullopt;
  return s;
}

// A missing file and an unreadable one must stay apart: the first gives a fresh state with
// numbering from 1, the second gives nothing.
std::optional<LeagueState> LoadState() {
  const std::string path = platform::ResolvePath(kStateFileName);
  if (!platform::FileExists(path)) return LeagueState{};
  bool too_big = false;
  const auto bytes = platform::ReadWholeFile(path, kMostStateBytes, too_big);
  if (!bytes) return std::nullopt;
  return DecodeState(*bytes);
}

// The state is encoded in full before the file is touched. The caller has to look at the result,
// since a failure is not thrown.
bool SaveState(const LeagueState& s) {
  return platform::ReplaceFileDurably(platform::ResolvePath(kStateFileName), EncodeState(s));
}

}  // namespace vorlan::league
