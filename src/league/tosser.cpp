// One toss: the journal, the inbound packets, the outbound queue.
#include "league/tosser.h"

#include <algorithm>
#include <stdexcept>

#include "data/game_file.h"
#include "data/record_chunks.h"
#include "data/shared_record_file.h"
#include "data/user_file.h"
#include "data/user_record.h"
#include "league/board_games.h"
#include "league/league_journal.h"
#include "league/league_state.h"
#include "league/league_top_ten.h"
#include "league/packet.h"
#include "league/wire_bytes.h"
#include "platform/append_line.h"
#include "platform/files.h"
#include "platform/spool_files.h"
#include "platform/whole_file.h"
#include "removal/shared_files.h"

namespace vorlan::league {

namespace {

constexpr const char* kBadFolder = "bad";
constexpr const char* kTossLockName = "league.lck";
// Messages waiting for a gap are kept up to this many per link; the rest
// come again with the sender's resend.
constexpr std::size_t kMostHeld = 20000;
// What the messages of one packet may take up: 1048576 - 58 - 32 = 1048486 bytes. SendDue splits
// its batches by this.
constexpr std::size_t kPacketRoom = kMostPacketBytes - kPacketHeaderSize - kMacSize;

std::string Stamp(int64_t t) {
  return platform::UtcText(t);
}

// The state and working data of a single toss. The callbacks given to board_ capture this object,
// so it must not be copied or moved once built, and Run is meant to be called once.
class Tosser {
 public:
  Tosser(call::CallState& cs, const LeagueConfig& config, Transport& transport, bool hub)
      : cs_(cs),
        config_(config),
        transport_(transport),
        hub_(hub),
        now_(platform::UnixSeconds()),
        board_{cs, config, state_, {}, {}, {}, false} {
    // Messages that board work produces go through Originate, so they get an origin number and a
    // place in an outbox like those made here.
    board_.queue = [this](const std::string& to, MessageKind kind, const std::string& body) {
      Originate(to, kind, body);
    };
    board_.log = [this](const std::string& line) { Log(line); };
    board_.save = [this] { Save(); };
  }

  TossResult Run() {
    platform::FileGuard guard;
    // The lock is tried, not waited for. The guard lives until Run returns, so it spans every load
    // and save of the state.
    if (!guard.TryLock(platform::ResolvePath(kTossLockName))) {
      result_.Error = "another toss is running here";
      return result_;
    }
    // Stopping here keeps a state that cannot be read from being overwritten by the first Save.
    auto loaded = LoadState();
    if (!loaded) {
      result_.Error = "league.dat cannot be read; it is left as it is";
      return result_;
    }
    state_ = std::move(*loaded);
    RemoveStaleTemporaries();
    // The hub is a board too, whose callers may play (or a machine without any).
    EnsureDataFiles();
    // The work is empty because the call is made for what surrounds it: unfinished changes are
    // resumed and the door's journal is taken before any packet is applied.
    LockedBoardWork([](BoardContext&, data::SharedRecordFile&, data::SharedRecordFile&) {});
    QueueStanding();
    // The messages made from the journal must be on disk before ClearJournal drops their entries.
    // In the other order a kill in between would lose them.
    Save();
    ClearJournal();
    Inbound();
    // This comes after Inbound so that standings which arrived in this toss are merged, and before
    // SendDue so that the new list leaves in the same toss.
    if (hub_) QueueLeagueTop();
    SendDue();
    state_.LastToss = now_;
    // Saved once, after what it sent and before any packet it applied is
    // deleted: a kill before the save sends and applies them again, which
    // changes nothing.
    Save();
    for (const std::string& path : applied_) platform::RemoveFile(path);
    return result_;
  }

 private:
  // A toss killed while it replaced one of its files leaves the temporary
  // file; only a toss writes these, and only one toss runs here.
  void RemoveStaleTemporaries() {
    for (const std::string& name : platform::ListFiles(".")) {
      for (const char* mine : {kStateFileName, kLeagueTopFileName}) {
        const std::string stem = std::string(mine) + ".tmp";
        // Only digits may follow the stem, and at least one: a name ending in .tmp123 is removed,
        // while .tmp alone or .tmp12a is left.
        if (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
            name.find_first_not_of("0123456789", stem.size()) == std::string::npos)
          platform::RemoveFile(name);
      }
    }
  }

  void Log(const std::string& line) {
    platform::AppendLine(platform::ResolvePath(kLogFileName), Stamp(now_) + " " + line, false, 1,
                         {});
  }

  void Save() {
    // The exception leaves Run before the packet files are deleted, so they are still there for
    // the next toss. Toss turns it into the result's Error.
    if (!SaveState(state_)) throw std::runtime_error("league.dat cannot be written");
  }

  void ClearJournal() {
    JournalLock journal;
    journal.Clear(state_.JournalThrough);
  }

  void EnsureDataFiles() {
    // Creates both files where they are missing, so a machine on which nobody has played can still
    // go through LockedBoardWork.
    platform::RecordFile::OpenOrCreate(platform::FindOrNameHere(data::kGameFileName),
                                       data::kGameRecordSize)
        .Close();
    platform::RecordFile::OpenOrCreate(platform::FindOrNameHere(data::kUserFileName),
                                       data::kUserRecordSize)
        .Close();
  }

  // Work on the game file and the user file, both locked (in the door's order),
  // the journal taken first so that the league's copies are as the door left them.
  template <typename Work>
  void LockedBoardWork(Work work) {
    {
      // The inner block ends the life of both files before FinishBoardWork runs. Inside it the
      // order matters: changes left unfinished come first, then the journal, then the new work,
      // which thus sees the files up to date.
      data::SharedRecordFile games(cs_, data::OpenGameFile());
      data::SharedRecordFile users = LockUserFile(cs_);
      ResumeChanges(board_, games, users);
      TakeJournal(board_, games);
      work(board_, games, users);
    }
    FinishBoardWork(board_);
  }

  // Takes the message by value because each link stamps its own LinkSeq on its copy. The entry
  // stays in the outbox until an acknowledgement covers it; a LastSent of 0 marks it as not yet
  // sent, so SendDue takes it without waiting.
  void Queue(const std::string& to, Message m) {
    Link& link = state_.LinkTo(to);
    m.LinkSeq = link.NextOut++;
    link.Outbox.push_back({m.LinkSeq, 0, EncodeMessage(m)});
  }

  void Originate(const std::string& to, MessageKind kind, const std::string& body) {
    Message m;
    m.Kind = kind;
    m.Origin = config_.Board;
    // OriginSeq counts what this board creates, whatever the destination, while LinkSeq counts per
    // link. A hub message to three members has one OriginSeq and three separate LinkSeqs.
    m.OriginSeq = state_.NextOriginSeq++;
    m.To = to;
    m.Body = body;
    // A member has one link, to the hub, and queues everything there; m.To still names the final
    // destination. The hub routes directly.
    if (hub_)
      Route(m, config_.Board);
    else
      Queue(config_.Hub, std::move(m));
  }

  // The hub passes a message on to the boards it is for.
  void Route(const Message& m, const std::string& from) {
    if (m.To == kEveryMember) {
      for (const auto& [member, key] : config_.Members) {
        // Neither the board that delivered the message nor the one that created it gets it back.
        // With members A, B and C, a message from A for every member is queued for B and C.
        if (member != from && member != m.Origin) Queue(member, m);
      }
    } else if (config_.Members.count(m.To) && m.To != from) {
      Queue(m.To, m);
    } else if (m.To != config_.Board) {
      Log("message " + Named(m) + " for unknown board " + m.To + " dropped");
    }
  }

  void SetAside(const std::string& path, const std::string& why) {
    const auto slash = path.rfind('/');
    const std::string dir = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    platform::MakeDirectories(dir + "/" + kBadFolder);
    // If the move fails the packet is deleted instead, so that the same bad file does not come up
    // again in every toss.
    if (!platform::MoveFile(path, dir + "/" + kBadFolder + "/" + name)) platform::RemoveFile(path);
    Log("bad packet " + name + ": " + why + "; moved to " + kBadFolder);
    ++result_.Bad;
  }

  void Inbound() {
    for (const std::string& path : transport_.Inbound()) {
      bool too_big = false;
      const auto bytes = platform::ReadWholeFile(path, kMostPacketBytes, too_big);
      if (!bytes) {
        if (too_big) SetAside(path, "larger than " + std::to_string(kMostPacketBytes) + " bytes");
        continue;  // gone meanwhile, or unreadable now: tried again next time
      }
      // The claimed sender only selects a key; DecodePacket then proves the claim. A packet that
      // names B but was signed with A's key is looked up under B and fails its MAC.
      const auto sender = PacketSender(*bytes);
      if (!sender) {
        SetAside(path, "not a league packet");
        continue;
      }
      const LeagueKey* key = nullptr;
      if (hub_) {
        const auto it = config_.Members.find(*sender);
        if (it != config_.Members.end()) key = &it->second;
      } else if (*sender == config_.Hub) {
        // A member accepts packets from its hub alone, so any other sender leaves the key null.
        key = &config_.Key;
      }
      if (key == nullptr) {
        SetAside(path, "from unknown board " + *sender);
        continue;
      }
      std::string why;
      auto packet = DecodePacket(*bytes, *key, why);
      if (!packet) {
        SetAside(path, why);
        continue;
      }
      // Checked after the MAC, so the address is the one the sender signed. A packet delivered to
      // the wrong board changes nothing here.
      if (packet->ToBoard != config_.Board) {
        SetAside(path, "addressed to board " + packet->ToBoard);
        continue;
      }
      Accept(*packet);
      // The file is only noted here. Run deletes it after the final Save.
      applied_.push_back(path);
    }
  }

  void Accept(const Packet& p) {
    Link& link = state_.LinkTo(p.FromBoard);
    link.Name = p.FromName;
    link.LastHeard = now_;
    for (const Message& m : p.Messages) {
      if (m.Kind == MessageKind::Ack) {
        if (const auto ack = DecodeAck(m.Body)) {
          // An acknowledgement is cumulative: one for 7 removes entries 5, 6 and 7 and leaves 8.
          // It is handled at once, outside the link order, and does not itself ask for an
          // acknowledgement.
          std::erase_if(link.Outbox, [&](const OutboxEntry& e) { return e.LinkSeq <= ack->first; });
        }
        continue;
      }
      // Set before the test for repeats, because a repeat suggests that the sender did not get the
      // earlier acknowledgement and needs another.
      link.AckDue = true;
      if (m.LinkSeq <= link.InThrough || link.Held.size() >= kMostHeld) continue;
      // Held is keyed by LinkSeq, so a message that arrives twice while waiting is kept once.
      link.Held[m.LinkSeq] = EncodeMessage(m);
    }
    // In link order; what waits behind a gap stays held. A message counts as
    // applied (InThrough) only once it is, since a game's end saves the state
    // half-way through.
    std::vector<std::pair<uint32_t, Message>> ready;
    // With InThrough at 4 and messages 5, 6 and 8 held, this collects 5 and 6; 8 waits until 7
    // arrives.
    for (uint32_t seq = link.InThrough + 1;; ++seq) {
      const auto it = link.Held.find(seq);
      if (it == link.Held.end()) break;
      Reader in(it->second);
      std::string why;
      auto m = DecodeMessage(in, why);
      if (!m) break;
      ready.emplace_back(seq, std::move(*m));
    }
    // Nothing can be applied yet, so the board files are not locked. Messages behind a gap remain
    // in Held and are saved with the state.
    if (ready.empty()) return;
    const std::string from = p.FromBoard;
    // Applying may add links (and move them): the link is looked up again.
    auto applied = [this, &from](uint32_t seq) {
      Link* l = state_.FindLink(from);
      l->InThrough = seq;
      l->Held.erase(seq);
    };
    LockedBoardWork(
        [&](BoardContext& b, data::SharedRecordFile& games, data::SharedRecordFile& users) {
          // The loop runs over decoded copies, so erasing an entry from Held inside applied() does
          // not disturb it.
          for (const auto& [seq, m] : ready) {
            if (hub_)
              HubApply(b, m, from, games, users);
            else
              MemberApply(b, m, games, users);
            // Reached even when the message was dropped or ignored, since neither apply method
            // reports failure. One bad message therefore does not block those behind it on the
            // link.
            applied(seq);
          }
        });
  }

  // A message as the log names it: its origin board and the origin's number.
  static std::string Named(const Message& m) {
    return m.Origin + "/" + std::to_string(m.OriginSeq);
  }

  // Applies a game message to this board's files; false (logged) when its
  // body cannot be read.
  bool ApplyGame(BoardContext& b, const Message& m, data::SharedRecordFile& games,
                 data::SharedRecordFile& users) {
    std::string why;
    const auto g = DecodeGameMessage(m.Body, why);
    if (!g) {
      Log("message " + Named(m) + " ignored: " + why);
      return false;
    }
    ApplyGameMessage(b, m.Origin, m.Kind, *g, games, users);
    return true;
  }

  void HubApply(BoardContext& b, const Message& m, const std::string& from,
                data::SharedRecordFile& games, data::SharedRecordFile& users) {
    ++result_.Applied;
    // The packet's MAC has proved who `from` is, and a member may speak only for itself. Without
    // this test it could send moves in another board's name.
    if (m.Origin != from) {
      Log("message from " + from + " claiming origin " + m.Origin + " dropped");
      return;
    }
    if (m.Kind == MessageKind::Standing && m.To == config_.Board) {
      std::string why;
      auto rows = DecodeRows(m.Body, false, why);
      if (!rows) {
        Log("standing from " + from + " dropped: " + why);
        return;
      }
      // A member's rows travel without a board, and the hub fills in the proven sender, so a
      // member cannot list players under another board. The newest standing replaces that board's
      // previous one.
      for (StandingRow& r : *rows) r.Board = from;
      state_.Standings[from] = EncodeRows(*rows, true);
      return;
    }
    if (m.Kind == MessageKind::LeagueTop || m.Kind == MessageKind::Standing) return;
    // For the hub's own board as well, when its callers play.
    if (IsGameKind(m.Kind) && (m.To == kEveryMember || m.To == config_.Board) &&
        !ApplyGame(b, m, games, users))
      return;
    Route(m, from);
  }

  void MemberApply(BoardContext& b, const Message& m, data::SharedRecordFile& games,
                   data::SharedRecordFile& users) {
    ++result_.Applied;
    if (m.To != config_.Board && m.To != kEveryMember) {
      Log("message " + Named(m) + " for " + m.To + " ignored");
      return;
    }
    if (IsGameKind(m.Kind)) {
      // A game message needs no check of its origin here, but a league top ten counts only when
      // the hub itself created it.
      ApplyGame(b, m, games, users);
    } else if (m.Kind == MessageKind::LeagueTop && m.Origin == config_.Hub) {
      std::string why;
      auto rows = DecodeRows(m.Body, true, why);
      if (!rows) {
        Log("league top ten ignored: " + why);
        return;
      }
      WriteLeagueTopTen(*rows);
    }
  }

  // This board's best players, sent to the hub when they change.
  void QueueStanding() {
    std::vector<StandingRow> rows;
    {
      data::SharedRecordFile users = LockUserFile(cs_);
      data::ForEachRecord(users.File(), users.RecordCount(), [&](int32_t, const uint8_t* bytes) {
        const data::UserRecord u = data::DecodeUserRecord(bytes);
        if (u.TotalPoints > 0 && IsPrintableText(u.UserName) &&
            u.UserName.find('@') == std::string::npos && !u.UserName.empty())
          rows.push_back({u.UserName, {}, u.TotalPoints, u.Wins});
        return true;
      });
    }
    SortStandings(rows);
    if (rows.size() > kTopRows) rows.resize(kTopRows);
    // The hub sends itself no message: its rows go straight into Standings, with the board filled
    // in, for QueueLeagueTop to merge.
    if (hub_) {
      for (StandingRow& r : rows) r.Board = config_.Board;
      state_.Standings[config_.Board] = EncodeRows(rows, true);
      return;
    }
    const std::string body = EncodeRows(rows, false);
    // The encoded text is compared with the last one queued, so an unchanged standing costs no
    // message.
    if (body == state_.StandingSent) return;
    state_.StandingSent = body;
    Originate(config_.Hub, MessageKind::Standing, body);
  }

  void QueueLeagueTop() {
    std::vector<StandingRow> all;
    for (const auto& [board, body] : state_.Standings) {
      std::string why;
      // A stored standing that no longer decodes is left out, and the other boards are still
      // merged.
      if (auto rows = DecodeRows(body, true, why))
        all.insert(all.end(), rows->begin(), rows->end());
    }
    SortStandings(all);
    if (all.size() > kTopRows) all.resize(kTopRows);
    const std::string body = EncodeRows(all, true);
    // StandingSent holds the league list on the hub and the board's own standing on a member. The
    // two uses never meet, because QueueStanding returns early on the hub.
    if (body == state_.StandingSent) return;
    state_.StandingSent = body;
    // The hub writes its own copy here, since Route queues the message for other boards only.
    WriteLeagueTopTen(all);
    Originate(kEveryMember, MessageKind::LeagueTop, body);
  }

  std::string PacketName() {
    // Builds an 8.3 name from three hex digits of a hash of the board id and five of the counter.
    // Board HUB hashes to 0x118D5, so its first packet is 8D500001.VLP. The counter part repeats
    // after 1048576 packets.
    uint32_t h = 0;
    for (const char c : config_.Board) h = h * 31 + static_cast<unsigned char>(c);
    const uint32_t n = ++state_.PacketCounter;
    char name[16];
    std::snprintf(name, sizeof name, "%03X%05X", h & 0xFFF, n & 0xFFFFF);
    return std::string(name) + kPacketExtension;
  }

  void SendPacket(const Link& link, std::vector<Message>& batch) {
    Packet p;
    p.FromBoard = config_.Board;
    p.ToBoard = link.Board;
    p.FromName = config_.Name;
    p.Written = static_cast<uint64_t>(now_);
    p.Messages = std::move(batch);
    // A moved-from vector has no guaranteed contents, and SendDue goes on filling this one.
    batch.clear();
    // SendDue has already skipped links to boards that are not members, so at() finds a key.
    const LeagueKey& key = hub_ ? config_.Members.at(link.Board) : config_.Key;
    transport_.Send({link.Board, PacketName(), EncodePacket(p, key)});
    ++result_.Sent;
  }

  void SendDue() {
    const int64_t resend = static_cast<int64_t>(config_.ResendMinutes) * 60;
    for (Link& link : state_.Links) {
      // The state can hold links to boards that have left the configuration. Their queues are
      // kept, but nothing is sent to them.
      if (hub_ ? !config_.Members.count(link.Board) : link.Board != config_.Hub) continue;
      std::vector<Message> batch;
      std::size_t bytes = 0;
      // Besides answering new messages, the acknowledgement is repeated after the resend period,
      // in case the last one was lost.
      if (link.AckDue || link.LastAckSent == 0 || now_ - link.LastAckSent >= resend) {
        Message ack;
        ack.Kind = MessageKind::Ack;
        ack.Origin = config_.Board;
        ack.To = link.Board;
        ack.Body = EncodeAck(link.InThrough, static_cast<uint64_t>(now_));
        // Nothing is acknowledged on a link that has delivered nothing. If only message 3 has
        // come, AckDue is set and the acknowledgement says 0, so the sender keeps 1 to 3 queued.
        if (link.AckDue || link.InThrough > 0) {
          bytes += kMessageHeaderSize + ack.Body.size();
          batch.push_back(std::move(ack));
        }
      }
      for (OutboxEntry& e : link.Outbox) {
        // With ResendMinutes at 60, an entry sent 3599 seconds ago waits and one sent 3600 seconds
        // ago goes out again.
        if (e.LastSent != 0 && now_ - e.LastSent < resend) continue;
        Reader in(e.Bytes);
        std::string why;
        auto m = DecodeMessage(in, why);
        if (!m) continue;
        // The batch is sent before this message would take it past either limit. An
        // acknowledgement is the first item, so after a split it travels in the first packet only.
        if (batch.size() >= kMostMessages || bytes + e.Bytes.size() > kPacketRoom) {
          SendPacket(link, batch);
          bytes = 0;
        }
        bytes += e.Bytes.size();
        batch.push_back(std::move(*m));
        // This reaches the disk only with Run's final Save. If Send throws, the saved time is the
        // old one and the entry is due again.
        e.LastSent = now_;
      }
      if (!batch.empty()) {
        SendPacket(link, batch);
        // Cleared only once Send has returned for the last packet, so a failed send leaves the
        // acknowledgement due.
        link.AckDue = false;
        link.LastAckSent = now_;
      }
    }
  }

  call::CallState& cs_;
  const LeagueConfig& config_;
  Transport& transport_;
  bool hub_;
  // Read once, so every time stored, logged or compared within a toss agrees.
  int64_t now_;
  LeagueState state_;
  // Declared after state_, which its initialiser uses: members are initialised in order of
  // declaration.
  BoardContext board_;
  TossResult result_;
  std::vector<std::string> applied_;  // packets applied, deleted once the state is saved
};

}  // namespace

TossResult Toss(call::CallState& cs, const LeagueConfig& config, Transport& transport, bool hub) {
  Tosser t(cs, config, transport, hub);
  try {
    return t.Run();
  } catch (const std::runtime_error& e) {
    // The result is a new one, so its counts are zero even if part of the work was done before the
    // failure. Exceptions that are not runtime errors pass through to the caller.
    TossResult r;
    r.Error = e.what();
    return r;
  }
}

// Takes no toss lock and writes nothing; it shows the state as last saved.
std::string StatusText(const LeagueConfig& config, bool hub) {
  const auto state = LoadState();
  if (!state) return "league.dat cannot be read.\n";
  const int64_t now = platform::UnixSeconds();
  std::string out;
  out +=
      "League board " + config.Board + " (" + config.Name + ")" + (hub ? ", the hub" : "") + "\n";
  out += "Last toss: " +
         (state->LastToss == 0 ? std::string("never") : Stamp(state->LastToss) + " UTC") + "\n";
  out += "League games held here: " + std::to_string(state->Games.size()) + "\n";
  out += "Board     Name                  Last heard (UTC)      Unacked  Oldest unacked\n";
  for (const Link& l : state->Links) {
    int64_t oldest = 0;
    for (const OutboxEntry& e : l.Outbox) {
      // Finds the smallest send time, leaving out entries not yet sent: times 0, 500 and 300 give
      // 300. A resend updates LastSent, so the age shown counts from an entry's latest sending.
      if (e.LastSent != 0 && (oldest == 0 || e.LastSent < oldest)) oldest = e.LastSent;
    }
    std::string row = l.Board;
    // resize pads a short value and cuts a long one, so the columns stay under the heading: 10,
    // 22, 22 and 9 characters.
    row.resize(10, ' ');
    std::string name = l.Name;
    name.resize(22, ' ');
    std::string heard = l.LastHeard == 0 ? "never" : Stamp(l.LastHeard);
    heard.resize(22, ' ');
    std::string waiting = std::to_string(l.Outbox.size());
    waiting.resize(9, ' ');
    row += name + heard + waiting +
           (oldest == 0 ? std::string("-") : std::to_string((now - oldest) / 60) + " min ago");
    out += row + "\n";
  }
  if (state->Links.empty()) out += "(no board heard from or sent to yet)\n";
  return out;
}

}  // namespace vorlan::league
