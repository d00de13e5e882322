// League packets carried by an FTN mailer through its BinkleyTerm-style
// outbound (BSO), as binkd and most mailers of today keep it.
//
// Outbound layout, for an address Z:N/F.P and the mailer's outbound root R
// (the directory of the mailer's default zone; this board's own zone unless
// the league shares a domain whose default zone is another):
//   own zone      R/NNNNFFFF.flo          NNNN, FFFF: net and node, 4 hex digits
//   other zones   R.ZZZ/NNNNFFFF.flo      ZZZ: the zone, 3 hex digits
//   points        .../NNNNFFFF.pnt/0000PPPP.flo
// .flo is the normal flavour; .clo (crash) has the mailer call at once and
// .hlo (hold) waits for the other board to call. Each line of a flow file
// names a file to send; "^" before the path has the mailer delete it once
// sent. NNNNFFFF.bsy beside the flow file is the address's busy flag: who
// creates it exclusively may change the address's flow files, and the
// mailer holds it for the whole of a session.
//
// A packet is first written whole into the spool (spool/<board>/<name>),
// then listed in the board's flow file under the busy flag. When the mailer
// holds the flag, the packet stays in the spool and is listed the next time
// the transport runs (every Send and Inbound): a packet is listed at most
// once, since a spooled file already named in a flow file is left alone.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"
#include "league/transport.h"

namespace vorlan::league {

enum class FlowFlavour { kNormal, kCrash, kHold };

// "normal", "crash" or "hold", as the league setting writes them.
std::optional<FlowFlavour> ParseFlowFlavour(std::string_view text);

struct BsoSettings {
  std::string outbound;   // the mailer's outbound root, for this board's zone
  std::string inbound;    // where the mailer puts files of password-checked sessions
  std::string spool;      // where packets wait until the mailer has sent them
  FtnAddress address;     // this board's own address
  int outbound_zone = 0;  // the zone `outbound` is for, when not the address's own
  FlowFlavour flavour = FlowFlavour::kNormal;
  std::map<std::string, FtnAddress> boards;  // league board id -> its address
};

// A packet that could not be handed over, with the reason and the file.
class TransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The flow file (with the flavour's extension) and the busy flag of an
// address, under the outbound root of a mailer whose default zone is
// `own_zone`.
struct FlowPaths {
  std::string directory;
  std::string flow;
  std::string busy;
};
FlowPaths FlowPathsFor(const std::string& outbound, int own_zone, const FtnAddress& to,
                       FlowFlavour flavour);

// Whether a name may be a league packet's: letters, digits, '_' and '-',
// then the league's extension (either case); nothing that could name
// another directory or a hidden or temporary file.
bool IsPacketFileName(std::string_view name);

class BsoTransport : public Transport {
 public:
  explicit BsoTransport(BsoSettings settings);

  // Spools the packet durably (under the next free name when one of that
  // name still waits there), then lists it (and anything still waiting
  // for that board) in the board's flow file unless the mailer is busy with
  // it. Throws TransportError when the packet cannot be spooled or a flow
  // file cannot be written.
  void Send(const OutboundPacket& packet) override;

  // Lists what still waits in the spool (see above; a board whose flow file
  // cannot be written keeps its packets there), then answers the packet
  // files in the inbound directory; other files there are left alone.
  std::vector<std::string> Inbound() override;

  // Lists every waiting packet whose board is not busy; answers how many
  // still wait. A board whose flow file cannot be written does not stop the
  // others; the first such error is thrown once all were tried.
  int Flush();

  // The packets in the spool (listed or not: the mailer has not sent them
  // yet), by board; boards with none are left out.
  std::map<std::string, int> Spooled() const;

 private:
  // Answers true when nothing for `board` waits any more.
  bool ListSpooled(const std::string& board);
  std::string SpoolOf(const std::string& board) const;
  int OutboundZone() const;

  BsoSettings settings_;
};

}  // namespace vorlan::league
