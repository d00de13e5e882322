// The BinkleyTerm-style outbound: spooling, flow files and busy flags.
#include "league/bso_transport.h"

#include <cstdio>
#include <set>

#include "league/league_config.h"
#include "platform/outbound_files.h"

namespace vorlan::league {

namespace {

// A flow file longer than this is not one the mailer and this board keep.
constexpr std::size_t kMaxFlowFileSize = 1 << 20;
// Every flavour binkd reads: normal, crash, hold, direct, immediate.
constexpr const char* kFlowExtensions[] = {".flo", ".clo", ".hlo", ".dlo", ".ilo"};

std::string Hex(int value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*x", digits, static_cast<unsigned>(value));
  return buffer;
}

const char* ExtensionOf(FlowFlavour flavour) {
  switch (flavour) {
    case FlowFlavour::kCrash:
      return ".clo";
    case FlowFlavour::kHold:
      return ".hlo";
    case FlowFlavour::kNormal:
      break;
  }
  return ".flo";
}

bool IsSafeName(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The paths a flow file names, without the directive before them. A line
// begun with '~' names a file already sent and does not count.
std::set<std::string> ListedPaths(std::string_view flow) {
  std::set<std::string> paths;
  while (!flow.empty()) {
    std::size_t end = flow.find('\n');
    std::string_view line = flow.substr(0, end);
    flow = end == std::string_view::npos ? std::string_view() : flow.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '~') continue;
    if (line.front() == '^' || line.front() == '#' || line.front() == '-' || line.front() == '!') {
      line.remove_prefix(1);
    }
    paths.emplace(line);
  }
  return paths;
}

// How many league packets wait in a spool directory.
int PacketsIn(const std::string& spool) {
  int n = 0;
  for (const std::string& name : platform::ListPlainFiles(spool)) {
    if (IsPacketFileName(name)) ++n;
  }
  return n;
}

// Holds an address's busy flag for one scope.
class BusyFlagHold {
 public:
  explicit BusyFlagHold(std::string path) : path_(std::move(path)) {
    state_ = platform::TakeBusyFlag(path_);
  }
  ~BusyFlagHold() {
    if (state_ == platform::BusyFlag::kTaken) platform::ReleaseBusyFlag(path_);
  }
  BusyFlagHold(const BusyFlagHold&) = delete;
  BusyFlagHold& operator=(const BusyFlagHold&) = delete;
  platform::BusyFlag state() const { return state_; }

 private:
  std::string path_;
  platform::BusyFlag state_;
};

}  // namespace

std::optional<FlowFlavour> ParseFlowFlavour(std::string_view text) {
  if (text == "normal") return FlowFlavour::kNormal;
  if (text == "crash") return FlowFlavour::kCrash;
  if (text == "hold") return FlowFlavour::kHold;
  return std::nullopt;
}

FlowPaths FlowPathsFor(const std::string& outbound, int own_zone, const FtnAddress& to,
                       FlowFlavour flavour) {
  std::string dir = WithoutTrailingSlashes(outbound);
  if (to.zone != own_zone) dir += "." + Hex(to.zone, 3);
  std::string base = Hex(to.net, 4) + Hex(to.node, 4);
  if (to.point != 0) {
    dir += "/" + base + ".pnt";
    base = "0000" + Hex(to.point, 4);
  }
  return {dir, dir + "/" + base + ExtensionOf(flavour), dir + "/" + base + ".bsy"};
}

bool IsPacketFileName(std::string_view name) {
  if (!HasPacketExtension(name)) return false;
  return IsSafeName(name.substr(0, name.size() - std::string_view(kPacketExtension).size()));
}

BsoTransport::BsoTransport(BsoSettings settings) : settings_(std::move(settings)) {}

int BsoTransport::OutboundZone() const {
  return settings_.outbound_zone != 0 ? settings_.outbound_zone : settings_.address.zone;
}

std::string BsoTransport::SpoolOf(const std::string& board) const {
  return WithoutTrailingSlashes(settings_.spool) + "/" + board;
}

void BsoTransport::Send(const OutboundPacket& packet) {
  if (!IsBoardId(packet.to_board) || !settings_.boards.contains(packet.to_board)) {
    throw TransportError("no FTN address for board \"" + packet.to_board + "\"");
  }
  if (!IsPacketFileName(packet.file_name)) {
    throw TransportError("not a league packet name: \"" + packet.file_name + "\"");
  }
  const std::string spool = SpoolOf(packet.to_board);
  std::string error = platform::MakeOutboundDirectories(spool);
  if (!error.empty()) throw TransportError(error);
  // A name still waiting in the spool is another packet's: the next free one is taken.
  const std::optional<std::string> written =
      FirstFreePacketName(packet.file_name, [&](const std::string& name) {
        bool taken = false;
        const std::string write_error =
            platform::WriteNewFileSynced(spool + "/" + name, packet.bytes, taken);
        if (!write_error.empty()) throw TransportError(write_error);
        return !taken;
      });
  if (!written) throw TransportError("no free packet name in " + spool);
  ListSpooled(packet.to_board);
}

std::vector<std::string> BsoTransport::Inbound() {
  try {
    Flush();
  } catch (const TransportError&) {
    // What arrived is applied all the same; the board that cannot be listed
    // is reported by its next Send, and status counts its waiting packets.
  }
  std::vector<std::string> paths;
  const std::string inbound = WithoutTrailingSlashes(settings_.inbound);
  for (const std::string& name : platform::ListPlainFiles(inbound)) {
    if (IsPacketFileName(name)) paths.push_back(inbound + "/" + name);
  }
  return paths;
}

std::map<std::string, int> BsoTransport::Spooled() const {
  std::map<std::string, int> waiting;
  for (const auto& [board, address] : settings_.boards) {
    if (!IsBoardId(board)) continue;
    if (const int n = PacketsIn(SpoolOf(board)); n > 0) waiting[board] = n;
  }
  return waiting;
}

int BsoTransport::Flush() {
  int waiting = 0;
  std::optional<TransportError> first_error;
  for (const auto& [board, address] : settings_.boards) {
    if (!IsBoardId(board)) continue;
    try {
      if (ListSpooled(board)) continue;
    } catch (const TransportError& e) {
      // One board's broken flow file holds up only that board.
      if (!first_error) first_error = e;
    }
    waiting += PacketsIn(SpoolOf(board));
  }
  if (first_error) throw *first_error;
  return waiting;
}

bool BsoTransport::ListSpooled(const std::string& board) {
  const std::string spool = platform::AbsoluteDirectory(SpoolOf(board));
  if (spool.empty()) return true;
  std::vector<std::string> spooled;
  for (const std::string& name : platform::ListPlainFiles(spool)) {
    if (IsPacketFileName(name)) spooled.push_back(spool + "/" + name);
  }
  if (spooled.empty()) return true;

  const FtnAddress& to = settings_.boards.at(board);
  const FlowPaths paths = FlowPathsFor(settings_.outbound, OutboundZone(), to, settings_.flavour);
  std::string error = platform::MakeOutboundDirectories(paths.directory);
  if (!error.empty()) throw TransportError(error);
  BusyFlagHold busy(paths.busy);
  if (busy.state() == platform::BusyFlag::kHeldByOther) return false;
  if (busy.state() == platform::BusyFlag::kFailed) {
    throw TransportError("cannot create the busy flag " + paths.busy);
  }

  // Whatever flavour listed a packet before (the setting may have changed),
  // it is listed once.
  std::set<std::string> listed;
  bool cut_short = false;  // this flavour's flow file ends in the middle of a line
  for (const char* ext : kFlowExtensions) {
    std::string flow = paths.flow.substr(0, paths.flow.size() - 4) + ext;
    if (!platform::PathExists(flow)) continue;
    std::optional<std::string> text = platform::ReadSmallFile(flow, kMaxFlowFileSize);
    if (!text) throw TransportError("cannot read the flow file " + flow);
    if (flow == paths.flow) cut_short = !text->empty() && text->back() != '\n';
    listed.merge(ListedPaths(*text));
  }
  std::string lines;
  for (const std::string& path : spooled) {
    if (!listed.contains(path)) lines += "^" + path + "\n";
  }
  if (lines.empty()) return true;
  // A flow file cut short in the middle of a line gets that line ended first.
  if (cut_short) lines.insert(0, "\n");
  error = platform::AppendSynced(paths.flow, lines);
  if (!error.empty()) throw TransportError(error);
  return true;
}

}  // namespace vorlan::league
