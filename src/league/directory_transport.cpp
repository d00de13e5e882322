// The directory transport on the platform's spool files.
#include "league/directory_transport.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/spool_files.h"

namespace vorlan::league {

namespace {

// Tries the next names of the same stem when one is taken.
constexpr int kNameAttempts = 1000;

std::string Stem(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool HasPacketExtension(const std::string& name) {
  const std::string ext = kPacketExtension;
  if (name.size() <= ext.size()) return false;
  for (std::size_t i = 0; i < ext.size(); ++i) {
    char c = name[name.size() - ext.size() + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != ext[i]) return false;
  }
  return true;
}

DirectoryTransport::DirectoryTransport(std::string inbound, std::string outbound)
    : inbound_(std::move(inbound)), outbound_(std::move(outbound)) {}

void DirectoryTransport::Send(const OutboundPacket& packet) {
  const std::string dir = outbound_ + "/" + packet.to_board;
  if (!platform::MakeDirectories(dir))
    throw std::runtime_error("cannot make the outbound folder " + dir + ": " +
                             std::strerror(errno));
  const std::string stem = Stem(packet.file_name);
  for (int i = 0; i < kNameAttempts; ++i) {
    std::string name = packet.file_name;
    if (i > 0) {
      // Keep 8.3: the last three characters of the stem count on.
      const std::string tail = std::to_string(i);
      name = stem.substr(0, stem.size() > tail.size() ? stem.size() - tail.size() : 0) + tail +
             kPacketExtension;
    }
    if (platform::WriteNewFileDurably(dir + "/" + name, packet.bytes)) return;
    if (errno != EEXIST)
      throw std::runtime_error("cannot write " + dir + "/" + name + ": " + std::strerror(errno));
  }
  throw std::runtime_error("no free packet name in " + dir);
}

std::vector<std::string> DirectoryTransport::Inbound() {
  std::vector<std::string> paths;
  for (const std::string& name : platform::ListFiles(inbound_)) {
    if (HasPacketExtension(name)) paths.push_back(inbound_ + "/" + name);
  }
  return paths;
}

}  // namespace vorlan::league
