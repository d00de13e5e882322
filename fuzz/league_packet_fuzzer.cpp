// League packets and their bodies on any bytes: the decoders never read
// past the input, and whatever they accept encodes back to the same
// message. The first bytes of the input also serve as a packet signed with a
// fixed key, so the checks after the MAC are reached.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "league/league_config.h"
#include "league/message.h"
#include "league/packet.h"
#include "league/wire_bytes.h"

using namespace vorlan::league;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LeagueKey key{};
  std::string why;
  (void)PacketSender(bytes);
  (void)DecodePacket(bytes, key, why);

  // The rest of the bytes as the messages of a correctly signed packet,
  // the first byte giving their count.
  if (size > 0) {
    const std::string body = bytes.substr(1);
    Writer w;
    w.Raw(kPacketMagic);
    w.U8(kPacketVersion);
    w.Text("A", kBoardIdCapacity);
    w.Text("B", kBoardIdCapacity);
    w.Text("Fuzz", kLeagueNameCapacity);
    w.U64(0);
    w.U16(static_cast<uint16_t>(data[0] % 8 + 1));
    w.U32(static_cast<uint32_t>(body.size()));
    w.Raw(body);
    std::string packet = std::move(w.Bytes());
    std::string mac(kMacSize, '\0');
    crypto_auth_hmacsha256(reinterpret_cast<unsigned char*>(mac.data()),
                           reinterpret_cast<const unsigned char*>(packet.data()), packet.size(),
                           key.data());
    packet += mac;
    if (auto p = DecodePacket(packet, key, why)) {
      for (const Message& m : p->Messages) {
        const std::string encoded = EncodeMessage(m);
        Reader in(encoded);
        auto again = DecodeMessage(in, why);
        vorlan::fuzz::Check(again && again->Body == m.Body && in.AtEnd(),
                            "an accepted message encodes to itself");
      }
    }
  }
  if (auto g = DecodeGameMessage(bytes, why)) {
    vorlan::fuzz::Check(bytes.size() == kGameBodySize, "an accepted game message has its size");
    std::string again_why;
    vorlan::fuzz::Check(DecodeGameMessage(EncodeGameMessage(*g), again_why).has_value(),
                        "an accepted game message encodes to one accepted again");
  }
  (void)DecodeRows(bytes, true, why);
  (void)DecodeRows(bytes, false, why);
  (void)DecodeAck(bytes);
  return 0;
}
