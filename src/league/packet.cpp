// Packets: the header, the messages and the HMAC that binds them.
#include "league/packet.h"

#include <sodium.h>

#include <cstring>

#include "league/wire_bytes.h"

namespace vorlan::league {

namespace {

void EnsureSodium() {
  // The static initialiser makes sodium_init run on the first call only, even with several
  // threads, so both the signing and the checking path can call this every time.
  static const int ready = sodium_init();
  (void)ready;
}

std::string Mac(std::string_view bytes, const LeagueKey& key) {
  EnsureSodium();
  std::string mac(kMacSize, '\0');
  crypto_auth_hmacsha256(reinterpret_cast<unsigned char*>(mac.data()),
                         reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         key.data());
  return mac;
}

}  // namespace

std::string EncodePacket(const Packet& p, const LeagueKey& key) {
  std::string body;
  // The messages are encoded first because BodyLength, which precedes them in the packet, is the
  // size of the encoded text.
  for (const Message& m : p.Messages) body += EncodeMessage(m);
  Writer w;
  w.Raw(kPacketMagic);
  w.U8(kPacketVersion);
  w.Text(p.FromBoard, kBoardIdCapacity);
  w.Text(p.ToBoard, kBoardIdCapacity);
  w.Text(p.FromName, kLeagueNameCapacity);
  w.U64(p.Written);
  // Both casts narrow without a check. A packet with more than kMostMessages messages is still
  // signed here, and DecodePacket then refuses it.
  w.U16(static_cast<uint16_t>(p.Messages.size()));
  w.U32(static_cast<uint32_t>(body.size()));
  w.Raw(body);
  std::string bytes = std::move(w.Bytes());
  // Mac runs over the header and body before anything is appended, so the MAC never covers itself.
  bytes += Mac(bytes, key);
  return bytes;
}

std::optional<std::string> PacketSender(const std::string& bytes) {
  // The least size is 58 + 32 = 90 bytes, so the header reads below stay clear of the MAC.
  if (bytes.size() < kPacketHeaderSize + kMacSize || bytes.size() > kMostPacketBytes)
    return std::nullopt;
  Reader in(bytes);
  if (in.Take(4) != kPacketMagic || in.U8() != kPacketVersion) return std::nullopt;
  std::string from = in.Text(kBoardIdCapacity);
  if (in.Failed() || !IsBoardId(from)) return std::nullopt;
  return from;
}

std::optional<Packet> DecodePacket(const std::string& bytes, const LeagueKey& key,
                                   std::string& why) {
  if (bytes.size() < kPacketHeaderSize + kMacSize || bytes.size() > kMostPacketBytes) {
    why = "size " + std::to_string(bytes.size()) + " out of bounds";
    return std::nullopt;
  }
  // The reader further down gets this same view, so in.Left() never counts the 32 MAC bytes as
  // body.
  const std::string_view signed_part(bytes.data(), bytes.size() - kMacSize);
  EnsureSodium();
  if (crypto_auth_hmacsha256_verify(
          reinterpret_cast<const unsigned char*>(bytes.data() + signed_part.size()),
          reinterpret_cast<const unsigned char*>(signed_part.data()), signed_part.size(),
          key.data()) != 0) {
    why = "authentication failed (tampered, cut short or another key)";
    return std::nullopt;
  }
  Reader in(signed_part);
  Packet p;
  // The header fields are read in file order without a test after each; in.Failed() is asked once
  // for all of them before any is used.
  const bool magic = in.Take(4) == kPacketMagic;
  const uint8_t version = in.U8();
  p.FromBoard = in.Text(kBoardIdCapacity);
  p.ToBoard = in.Text(kBoardIdCapacity);
  p.FromName = in.Text(kLeagueNameCapacity);
  p.Written = in.U64();
  const uint16_t count = in.U16();
  const uint32_t body_length = in.U32();
  if (in.Failed() || !magic || version != kPacketVersion) {
    why = "not a league packet of version 1";
    return std::nullopt;
  }
  if (!IsBoardId(p.FromBoard) || !IsBoardId(p.ToBoard) || !IsPrintableText(p.FromName)) {
    why = "bad header field";
    return std::nullopt;
  }
  // The header has been consumed by now, so what is left must be exactly the body. A packet
  // without messages encodes but is refused here.
  if (count == 0 || count > kMostMessages || body_length != in.Left()) {
    why = "message count or body length out of bounds";
    return std::nullopt;
  }
  for (uint16_t i = 0; i < count; ++i) {
    auto m = DecodeMessage(in, why);
    if (!m) return std::nullopt;
    p.Messages.push_back(std::move(*m));
  }
  // The count can end before the body does, so a matching BodyLength alone does not rule out
  // trailing bytes.
  if (!in.AtEnd()) {
    why = "bytes after the last message";
    return std::nullopt;
  }
  return p;
}

}  // namespace vorlan::league
