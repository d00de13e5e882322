// The plain directory transport: packets for board X are put in
// `<outbound>/<X>/`, and packets for this board are found in `<inbound>/`.
// Two boards are joined by pointing one's inbound at the other's outbound
// folder for it (or by anything that copies files between them, rsync or a
// shared disk). On one machine a league can share one folder: every board's
// outbound is it, and its inbound is its own sub-folder there.
#pragma once

#include <string>
#include <vector>

#include "league/transport.h"

namespace vorlan::league {

class DirectoryTransport : public Transport {
 public:
  DirectoryTransport(std::string inbound, std::string outbound);
  // A file name taken already (another sender's) is replaced by the next free one.
  void Send(const OutboundPacket& packet) override;
  std::vector<std::string> Inbound() override;

 private:
  std::string inbound_;
  std::string outbound_;
};

}  // namespace vorlan::league
