// How league packets leave this board and arrive from others. The tosser owns
// one Transport; which one is a league setting (a plain directory pair here, a
// mailer's outbound elsewhere), so nothing above this interface knows how the
// bytes travel.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlan::league {

// Every league packet file ends with this extension. Mail tossers leave it
// alone: it is neither a mail packet (.PKT) nor an ARCmail bundle (.MO0, .TU0 ...).
inline constexpr const char* kPacketExtension = ".VLP";

// True when `name` ends with the packet extension (in any letter case).
bool HasPacketExtension(std::string_view name);

// Offers `file_name` to `try_name` and, while it answers that the name is
// taken (false), the next names of the same stem: the last characters count
// on (ABCDEFGH.VLP, ABCDEFG1.VLP, ... ABCDE999.VLP), so the name stays 8.3.
// Answers the name taken, or nothing when all of them were.
std::optional<std::string> FirstFreePacketName(
    const std::string& file_name, const std::function<bool(const std::string&)>& try_name);

// A packet file on its way out.
struct OutboundPacket {
  std::string to_board;   // the league board id it is for
  std::string file_name;  // its file name: 8.3, upper case, unique, the league's extension
  std::string bytes;      // the whole packet
};

// How packets leave this board and where they arrive. The tosser owns one.
class Transport {
 public:
  virtual ~Transport() = default;
  // Hands a packet over for sending. Durable on return: written under a
  // temporary name, synced, renamed into place, so a kill leaves it whole or absent.
  virtual void Send(const OutboundPacket& packet) = 0;
  // Full paths of the complete packet files that have arrived (only the league's
  // extension; temporary and other files are left alone), sorted by name.
  // The tosser deletes each after applying it, or moves it to the bad folder.
  virtual std::vector<std::string> Inbound() = 0;
};

}  // namespace vorlan::league
