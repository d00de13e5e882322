// The directory transport on the platform's spool files.
#include "league/directory_transport.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/spool_files.h"

namespace vorlan::league {

DirectoryTransport::DirectoryTransport(std::string inbound, std::string outbound)
    : inbound_(std::move(inbound)), outbound_(std::move(outbound)) {}

// Throws std::runtime_error when the folder cannot be made, when a write fails, or when no free
// name is left; returning means the packet is on disk.
void DirectoryTransport::Send(const OutboundPacket& packet) {
  const std::string dir = outbound_ + "/" + packet.to_board;
  if (!platform::MakeDirectories(dir))
    throw std::runtime_error("cannot make the outbound folder " + dir + ": " +
                             std::strerror(errno));
  // The write itself is the test for a free name: true keeps the name, false asks for the next
  // one, so 0AB00001.VLP already taken leads to 0AB00002.VLP.
  const std::optional<std::string> written =
      FirstFreePacketName(packet.file_name, [&](const std::string& name) {
        if (platform::WriteNewFileDurably(dir + "/" + name, packet.bytes)) return true;
        // Only a taken name is worth another try; other failures end the search at once.
        if (errno != EEXIST)
          throw std::runtime_error("cannot write " + dir + "/" + name + ": " +
                                   std::strerror(errno));
        return false;
      });
  if (!written) throw std::runtime_error("no free packet name in " + dir);
}

std::vector<std::string> DirectoryTransport::Inbound() {
  std::vector<std::string> paths;
  for (const std::string& name : platform::ListFiles(inbound_)) {
    // The extension must end the name, so 0AB00009.VLP.tmp42, still being written, is passed over.
    if (HasPacketExtension(name)) paths.push_back(inbound_ + "/" + name);
  }
  return paths;
}

}  // namespace vorlan::league
