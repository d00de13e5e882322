// Reading the mailer settings of league.cfg and writing binkd's lines for them.
#include "league/mailer_settings.h"

#include <set>

#include "league/league_config.h"
#include "strings/letter_case.h"

namespace vorlan::league {

namespace {

// A path binkd's configuration can hold as one word.
bool IsOneWord(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    // Where char is signed, a byte from 128 up would compare as negative and be refused as a
    // control character. The cast lets accented letters in a path through.
    auto b = static_cast<unsigned char>(c);
    if (b <= 32 || b == 127 || c == '"' || c == '#') return false;
  }
  return true;
}

std::string Domain(const FtnAddress& a) {
  return FormatFtnAddress(a) + "@" + kLeagueDomain;
}

}  // namespace

// A refused value leaves the settings as they were, since each branch assigns only after its
// checks pass. A key given twice takes the later value, except ftn_node, which is collected per
// board and refuses a repeat.
std::optional<std::string> SetMailerSetting(MailerSettings& s, const std::string& key,
                                            const std::string& value) {
  if (key == "transport") {
    if (value == "directory") {
      s.Transport = TransportKind::kDirectory;
    } else if (value == "binkley") {
      s.Transport = TransportKind::kBinkley;
    } else {
      return "the transport is directory or binkley";
    }
  } else if (key == "ftn_address") {
    FtnAddressParse p = ParseFtnAddress(value);
    if (!p.address) return p.error;
    s.Address = p.address;
  } else if (key == "ftn_outbound") {
    // IsOneWord refuses an empty value, so front() has a character to look at. The order of the
    // two tests matters.
    if (!IsOneWord(value) || value.front() != '/') {
      return "the mailer's outbound is a full path without spaces";
    }
    s.Outbound = value;
  } else if (key == "ftn_zone") {
    // The zone borrows the address parser's range check by being completed to a whole address:
    // "21" is read as 21:1/0 and gives 21, while "21:1" becomes 21:1:1/0 and is refused.
    FtnAddressParse p = ParseFtnAddress(value + ":1/0");
    if (!p.address) return "the zone is a number from 1 to " + std::to_string(kMaxFtnZone);
    s.Zone = p.address->zone;
  } else if (key == "ftn_flavour") {
    std::optional<FlowFlavour> f = ParseFlowFlavour(value);
    if (!f) return "the flavour is normal, crash or hold";
    s.Flavour = *f;
  } else if (key == "ftn_node") {
    std::size_t space = value.find_first_of(" \t");
    if (space == std::string::npos) return "an ftn_node line is: ftn_node = ID ZONE:NET/NODE";
    // Upper case makes "hub" in the file match the peer id HUB that CheckMailerSettings looks up,
    // and makes "a" and "A" the same board.
    std::string id = strings::UpperCopy(value.substr(0, space));
    if (!IsBoardId(id)) return "a board id is 1 to 8 letters or digits";
    std::size_t from = value.find_first_not_of(" \t", space);
    FtnAddressParse p = ParseFtnAddress(value.substr(from));
    if (!p.address) return p.error;
    // emplace does not overwrite, so the first address given for a board stays when a second line
    // is refused.
    if (!s.Nodes.emplace(id, *p.address).second) return "board " + id + " has two ftn_node lines";
  } else {
    return "not a mailer setting";
  }
  return std::nullopt;
}

std::optional<std::string> CheckMailerSettings(const MailerSettings& s,
                                               const std::vector<std::string>& peers) {
  // With the directory transport the ftn_ settings may be missing or partly filled in, and nothing
  // is demanded of them.
  if (s.Transport != TransportKind::kBinkley) return std::nullopt;
  if (!s.Address) return "league.cfg: the binkley transport needs an \"ftn_address\" line";
  if (s.Outbound.empty()) return "league.cfg: the binkley transport needs an \"ftn_outbound\" line";
  for (const std::string& peer : peers) {
    if (!s.Nodes.contains(peer)) return "league.cfg: no \"ftn_node\" line for board " + peer;
  }
  // This board's own address goes in first, so a node line that repeats it is caught as well.
  // Nodes are visited in id order, so when A and B share 21:1/2 it is B that the message names.
  std::set<std::string> seen = {FormatFtnAddress(*s.Address)};
  for (const auto& [id, address] : s.Nodes) {
    if (!seen.insert(FormatFtnAddress(address)).second) {
      return "league.cfg: board " + id + "'s FTN address " + FormatFtnAddress(address) +
             " is another board's";
    }
  }
  return std::nullopt;
}

BsoSettings MakeBsoSettings(const MailerSettings& s, const std::string& inbound,
                            const std::string& spool) {
  BsoSettings b;
  b.outbound = s.Outbound;
  b.inbound = inbound;
  b.spool = spool;
  // Without an address the transport keeps its default one, so CheckMailerSettings should have
  // accepted the settings before a binkley transport is built from them.
  if (s.Address) b.address = *s.Address;
  b.outbound_zone = s.Zone;
  b.flavour = s.Flavour;
  b.boards = s.Nodes;
  return b;
}

std::string BinkdLines(const MailerSettings& s, const std::string& inbound,
                       const std::vector<BinkdLink>& links) {
  // A missing address does not stop the output: the lines are then built from a default
  // FtnAddress. Run CheckMailerSettings first to have a real one here.
  const FtnAddress own = s.Address.value_or(FtnAddress{});
  std::string lines = "domain " + std::string(kLeagueDomain) + " " + s.Outbound + " " +
                      std::to_string(s.OutboundZone()) + "\n" + "address " + Domain(own) + "\n";
  for (const BinkdLink& link : links) {
    // The fields of a node line go by position. The two dashes fill the places between the
    // password and the inbox, and without them the inbound folder would be read as another field.
    lines += "node " + Domain(link.Address) + " -md " + link.Host + " " + link.Password + " - - " +
             inbound + "\n";
  }
  return lines;
}

}  // namespace vorlan::league
