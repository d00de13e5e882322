// The league.cfg settings that put the league on the board's FTN mailer:
//
//   transport    = binkley           directory (the default) or binkley
//   ftn_address  = 21:1/2            this board's address in the league's FTN domain
//   ftn_outbound = /var/spool/ftn/vorlan
//                                    the mailer's outbound for that domain (binkd's
//                                    "domain" line names it)
//   ftn_zone     = 21                the zone that outbound is for, when not ftn_address's
//   ftn_flavour  = normal            how flow files ask the mailer to send: normal, crash,
//                                    or hold (the hub: hold, its members call it)
//   ftn_node     = HUB 21:1/1        (once per board this one sends to: the hub on a
//                                    member, every member on the hub) a board and its address
//
// With the mailer, `inbound` is the folder the mailer puts the league links'
// files in (binkd's ibox on their node lines), and `outbound` is where
// packets wait until the mailer has sent them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "league/bso_transport.h"
#include "league/ftn_address.h"

namespace vorlan::league {

enum class TransportKind { kDirectory, kBinkley };

struct MailerSettings {
  TransportKind Transport = TransportKind::kDirectory;
  std::optional<FtnAddress> Address;
  std::string Outbound;
  int Zone = 0;  // 0: ftn_address's zone
  FlowFlavour Flavour = FlowFlavour::kNormal;
  std::map<std::string, FtnAddress> Nodes;  // board id -> address

  // The zone the outbound directory is for: ftn_zone, else ftn_address's.
  int OutboundZone() const { return Zone != 0 ? Zone : (Address ? Address->zone : 0); }
};

// Takes one setting; answers why the value is refused, nothing when taken.
std::optional<std::string> SetMailerSetting(MailerSettings& s, const std::string& key,
                                            const std::string& value);

// The checks across lines once the whole file is read: a mailer transport
// needs this board's address, the outbound and the address of every board
// it sends to (`peers`: the hub on a member, the members on the hub); two
// boards never share an address.
std::optional<std::string> CheckMailerSettings(const MailerSettings& s,
                                               const std::vector<std::string>& peers);

// The transport's settings: `inbound` and `spool` are league.cfg's inbound
// and outbound folders.
BsoSettings MakeBsoSettings(const MailerSettings& s, const std::string& inbound,
                            const std::string& spool);

// One league link as binkd.cfg names it.
struct BinkdLink {
  FtnAddress Address;
  std::string Host;      // host[:port] to call, or "-" for a board that calls in
  std::string Password;  // the session password, one word
};

// The lines to add to binkd.cfg for the league: its domain with the
// outbound, this board's address in it, and a node line per link with the
// session password, CRAM-MD5 required, and the league's inbound as the
// link's inbox so that only password-checked sessions reach it.
std::string BinkdLines(const MailerSettings& s, const std::string& inbound,
                       const std::vector<BinkdLink>& links);

// The FTN domain name the league's lines use.
inline constexpr const char* kLeagueDomain = "vorlan";

}  // namespace vorlan::league
