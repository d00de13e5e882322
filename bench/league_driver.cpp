// Builds the league benchmarks' boards for bench/run:
//   vorlan_bench_league packets DIR N        a hub in DIR with members A, B, C, and N turns
//                                            from A for B waiting in its inbound (packets of
//                                            the largest size a toss sends)
//   vorlan_bench_league league DIR BOARDS K  a hub and BOARDS members under DIR (DIR/HUB,
//                                            DIR/M001 ...), each with a player of its own
//                                            points; the first K have an open game noted for
//                                            their next toss
//   vorlan_bench_league agree DIR BOARDS     prints "agreed" when every member's LEAGTOP.BUL is
//                                            the same and every member holds the same games
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/game_record.h"
#include "data/user_record.h"
#include "league/league_journal.h"
#include "league/message.h"
#include "league/packet.h"

namespace fs = std::filesystem;
using namespace vorlan;
using namespace vorlan::league;

namespace {

// Gives two lower-case digits for each byte, leading zero kept (10 becomes "0a"), so the text is
// twice the key's length.
std::string Hex(const LeagueKey& k) {
  std::string s;
  for (uint8_t b : k) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    s += two;
  }
  return s;
}

// Derives a board's key from its id alone, so the configurations and the packet signing agree
// without passing keys around. The id is repeated over the key's length and each byte wraps at
// 256: for "A" (65), 65 * 31 = 2015 gives 223, and the next byte is 224. The id must not be empty,
// as its size is a divisor.
LeagueKey KeyFor(const std::string& board) {
  LeagueKey k{};
  for (std::size_t i = 0; i < k.size(); ++i)
    k[i] = static_cast<uint8_t>(static_cast<std::size_t>(board[i % board.size()]) * 31 + i);
  return k;
}

// Replaces the file's contents. The temporary stream closes at the end of its statement, so the
// text is written before the mode is narrowed to the owner; the files written here include keys.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
}

// A file that cannot be opened reads as an empty string, which Agree relies on.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a hub's configuration when members are given and a member's when the list is empty. Every
// board takes its inbound from its own folder under net and has net itself as outbound, so a
// packet for the hub belongs in net/HUB.
void WriteConfig(const fs::path& dir, const std::string& id, const fs::path& net,
                 const std::vector<std::string>& members) {
  std::string text = "name = Bench " + id + "\nboard = " + id +
                     "\nhub = HUB\ninbound = " + (net / id).string() +
                     "\noutbound = " + net.string() + "\n";
  // A member holds only its own key, while the hub holds one for each member; both come from
  // KeyFor and therefore match.
  if (members.empty()) text += "key = " + Hex(KeyFor(id)) + "\n";
  for (const auto& m : members) text += "member = " + m + " " + Hex(KeyFor(m)) + "\n";
  fs::create_directories(dir);
  fs::create_directories(net / id);
  WriteFile(dir / "league.cfg", text);
}

// A game where only the first player has moved: PlayerTwo stays unset unless the caller fills it
// in. Day 356 is December 22 in a year of 365 days, in step with the date text.
vorlan::data::GameRecord OpenGame(const std::string& player) {
  vorlan::data::GameRecord g;
  g.PlayerOne = player;
  g.PlayerOneDate = "12/22/26";
  g.PlayerOneDay = 356;
  g.PlayerOneWords = 1;
  g.WordForTwo = {"ZEBRA", "A striped horse"};
  return g;
}

// Fills packets up to kMostMessages and starts another until n turns are written. Only the last
// packet can be shorter, and n = 0 writes the configuration alone.
int Packets(const fs::path& dir, int n) {
  const fs::path net = dir / "net";
  WriteConfig(dir, "HUB", net, {"A", "B", "C"});
  uint32_t seq = 1;
  int file = 0;
  while (seq <= static_cast<uint32_t>(n)) {
    Packet p;
    p.FromBoard = "A";
    p.ToBoard = "HUB";
    p.FromName = "Bench A";
    // seq carries over from one packet to the next, so the turns are numbered 1 to n without a gap
    // or repeat. The same number serves as game serial, link sequence and origin sequence, since
    // everything comes from A.
    for (; seq <= static_cast<uint32_t>(n) && p.Messages.size() < kMostMessages; ++seq) {
      GameMessage g;
      g.Home = "A";
      g.Serial = seq;
      g.TurnsPerGame = 5;
      g.DaysKeep = 14;
      g.OneBoard = "A";
      g.Game = OpenGame("PLAYER " + std::to_string(seq));
      g.TwoBoard = "B";
      g.Game.PlayerTwo = "PARTNER";
      Message m;
      m.Kind = MessageKind::Turn;
      m.LinkSeq = seq;
      m.Origin = "A";
      m.OriginSeq = seq;
      m.To = "B";
      m.Body = EncodeGameMessage(g);
      p.Messages.push_back(std::move(m));
    }
    char name[16];
    // Eight hex digits and the extension take 12 characters, within the buffer. The first file is
    // 00000001.VLP, and sorting by name keeps the packets in sequence order.
    std::snprintf(name, sizeof name, "%08X.VLP", ++file);
    // Signed with the key that the hub's configuration lists for A.
    WriteFile(net / "HUB" / name, EncodePacket(p, KeyFor("A")));
  }
  return 0;
}

// Pads to three digits: 7 gives M007 and 1000 gives M1000. The size test keeps the unsigned
// subtraction from wrapping for longer numbers.
std::string MemberId(int i) {
  std::string id = std::to_string(i);
  return "M" + std::string(id.size() < 3 ? 3 - id.size() : 0, '0') + id;
}

// Boards count from 1 and the members list from 0, hence the i - 1 below. All boards share one net
// folder.
int League(const fs::path& dir, int boards, int offering) {
  const fs::path net = dir / "net";
  std::vector<std::string> members;
  for (int i = 1; i <= boards; ++i) members.push_back(MemberId(i));
  WriteConfig(dir / "HUB", "HUB", net, members);
  const fs::path start = fs::current_path();
  for (int i = 1; i <= boards; ++i) {
    const fs::path board = dir / members[static_cast<std::size_t>(i - 1)];
    WriteConfig(board, members[static_cast<std::size_t>(i - 1)], net, {});
    vorlan::data::UserRecord u;
    u.UserName = "PLAYER " + std::to_string(i);
    u.LastCallDate = "12/22/26";
    u.LastCallDay = 356;
    // Three points per board number, so no two players tie while the product fits 16 bits (up to
    // board 10922).
    u.TotalPoints = static_cast<int16_t>(i * 3);
    const vorlan::data::UserBytes user = EncodeUserRecord(u);
    std::ofstream(board / "vorluser.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(user.data()),
               static_cast<std::streamsize>(user.size()));
    // Opened for every board, so one without a game still gets an empty file.
    std::ofstream games(board / "vorlstat.dat", std::ios::binary);
    if (i <= offering) {
      const vorlan::data::GameRecord g = OpenGame(u.UserName);
      const vorlan::data::GameBytes bytes = EncodeGameRecord(g);
      games.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the record, so the game is in the file before the journal notes it.
      games.close();
      // AppendJournal is given no directory, so the process steps into the board's folder for the
      // call. It must step back, or a relative DIR would resolve under this board on the next
      // pass.
      fs::current_path(board);
      AppendJournal(NoteKind::Start, nullptr, g);
      fs::current_path(start);
    }
  }
  return 0;
}

// Collects the distinct bulletin texts and game file sizes; one of each means that the boards
// match. Game files are compared by size, not by content.
int Agree(const fs::path& dir, int boards) {
  std::set<std::string> tops;
  std::set<std::size_t> sizes;
  for (int i = 1; i <= boards; ++i) {
    const fs::path board = dir / MemberId(i);
    tops.insert(ReadAll(board / "LEAGTOP.BUL"));
    sizes.insert(ReadAll(board / "vorlstat.dat").size());
  }
  // The size test comes first, so begin() is not dereferenced on an empty set. Bulletins missing
  // everywhere all read as empty and count as "differ".
  const bool agreed = tops.size() == 1 && !tops.begin()->empty() && sizes.size() == 1;
  std::printf("%s\n", agreed ? "agreed" : "differ");
  // The status is 0 for either answer; a script must read the printed word.
  return 0;
}

}  // namespace

// The mode and its argument count must both match, or the usage text is printed and the status is
// 2. A count that is not a number makes stoi throw.
int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 3 && a[0] == "packets") return Packets(a[1], std::stoi(a[2]));
  if (a.size() == 4 && a[0] == "league") return League(a[1], std::stoi(a[2]), std::stoi(a[3]));
  if (a.size() == 3 && a[0] == "agree") return Agree(a[1], std::stoi(a[2]));
  std::fputs("usage: vorlan_bench_league packets DIR N | league DIR BOARDS K | agree DIR BOARDS\n",
             stderr);
  return 2;
}
