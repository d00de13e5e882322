// A league packet: the messages one board sends another in one file,
// authenticated with the key the two share.
//
//   offset  size  field
//        0     4  Magic         "VLPK"
//        4     1  Version       1
//        5     9  FromBoard     string of up to 8: the sending board
//       14     9  ToBoard       string of up to 8: the board it is for
//       23    21  FromName      string of up to 20: the sender's league name
//       44     8  Written       uint64: the sender's clock, seconds since 1970
//       52     2  MessageCount  uint16: 1 to kMostMessages
//       54     4  BodyLength    uint32: the bytes of the messages that follow
//       58     .  Messages      MessageCount messages (message.h), back to back
//    end-32   32  Mac           HMAC-SHA-256 of every byte before it
//
// A packet is read only whole: its size is bounded before anything is read,
// the MAC is checked (in constant time) before any field past the header is
// believed, and then every field is checked again as untrusted input. A
// member shares its key with the hub only, so a member can neither read a
// forgery of another member nor forge one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "league/league_config.h"
#include "league/message.h"

namespace vorlan::league {

inline constexpr const char* kPacketMagic = "VLPK";
inline constexpr uint8_t kPacketVersion = 1;
inline constexpr std::size_t kPacketHeaderSize = 58;
inline constexpr std::size_t kMacSize = 32;
inline constexpr std::size_t kMostPacketBytes = std::size_t{1024} * 1024;
inline constexpr std::size_t kMostMessages = 1300;

struct Packet {
  std::string FromBoard;
  std::string ToBoard;
  std::string FromName;
  uint64_t Written = 0;
  std::vector<Message> Messages;
};

// Encodes and signs a packet. The caller keeps it within the bounds above.
std::string EncodePacket(const Packet& p, const LeagueKey& key);

// The sender a packet claims, read from its header before the key is known
// (to choose the key). Nothing when the header itself is malformed.
std::optional<std::string> PacketSender(const std::string& bytes);

// Checks and decodes a whole packet file; nothing (with `why`) when any
// check fails.
std::optional<Packet> DecodePacket(const std::string& bytes, const LeagueKey& key,
                                   std::string& why);

}  // namespace vorlan::league
