/*
 * Checks packets and game messages by encoding valid samples, then decoding them either untouched
 * or with one thing spoiled. The builders return fresh values, so a test can change its copy
 * without affecting another. The packet tests sign with one key and expect decoding to succeed
 * only with that key and unchanged bytes. The game message test works below the packet layer,
 * without a key or MAC, so its refusals come from the field checks alone.
 */
#include "league/packet.h"

#include <gtest/gtest.h>

#include "league/message.h"

namespace vorlan::league {
namespace {

LeagueKey Key(uint8_t seed) {
  LeagueKey k{};
  // Key(1) begins 1, 2, 3 and Key(2) begins 2, 3, 4, so different seeds differ in every byte.
  for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<uint8_t>(seed + i);
  return k;
}

// A valid game on which the spoiled cases build. Its fields agree with each other: 12/22/26 is day
// 356 of its year, and one word played is within five turns.
GameMessage AGame() {
  GameMessage g;
  g.Home = "A";
  g.Serial = 7;
  g.TurnsPerGame = 5;
  g.DaysKeep = 14;
  g.OneBoard = "A";
  g.Game.PlayerOne = "ANN LEE";
  g.Game.PlayerOneDate = "12/22/26";
  g.Game.PlayerOneDay = 356;
  g.Game.PlayerOneWords = 1;
  g.Game.WordForTwo = {"ZEBRA", "A striped horse"};
  return g;
}

// A packet as the hub would pass it on: an offer whose origin is board A, followed by the hub's
// own acknowledgement. Origin and FromBoard therefore differ in the first message.
Packet APacket() {
  Packet p;
  p.FromBoard = "HUB";
  p.ToBoard = "B";
  p.FromName = "The Hub";
  p.Written = 1766400000;
  Message offer;
  offer.Kind = MessageKind::Offer;
  offer.LinkSeq = 1;
  offer.Origin = "A";
  offer.OriginSeq = 3;
  offer.To = "*";
  offer.Body = EncodeGameMessage(AGame());
  Message ack;
  ack.Kind = MessageKind::Ack;
  ack.Origin = "HUB";
  ack.To = "B";
  ack.Body = EncodeAck(4, 1766400000);
  p.Messages = {offer, ack};
  return p;
}

TEST(Packet, RoundTripsItsHeaderAndMessages) {
  const std::string bytes = EncodePacket(APacket(), Key(1));
  EXPECT_EQ(bytes.substr(0, 4), "VLPK");
  // The sender is read without a key, as a receiver must do to find out which key to use.
  EXPECT_EQ(PacketSender(bytes), "HUB");
  std::string why;
  const auto p = DecodePacket(bytes, Key(1), why);
  ASSERT_TRUE(p) << why;
  EXPECT_EQ(p->ToBoard, "B");
  EXPECT_EQ(p->FromName, "The Hub");
  ASSERT_EQ(p->Messages.size(), 2u);
  EXPECT_EQ(p->Messages[0].Origin, "A");
  EXPECT_EQ(p->Messages[0].OriginSeq, 3u);
  const auto g = DecodeGameMessage(p->Messages[0].Body, why);
  ASSERT_TRUE(g) << why;
  EXPECT_EQ(g->Game, AGame().Game);
  EXPECT_EQ(DecodeAck(p->Messages[1].Body)->first, 4u);
}

TEST(Packet, AnyChangedCutOrForeignBytesAreRefusedBeforeTheyAreRead) {
  const std::string good = EncodePacket(APacket(), Key(1));
  std::string why;
  EXPECT_FALSE(DecodePacket(good, Key(2), why)) << "another key";
  // This is still long enough to pass the size check, so the MAC has to catch it. The 20-byte stub
  // below is under the 90-byte minimum and fails on size.
  EXPECT_FALSE(DecodePacket(good.substr(0, good.size() - 1), Key(1), why)) << "cut short";
  EXPECT_FALSE(DecodePacket(good.substr(0, 20), Key(1), why)) << "a stub";
  EXPECT_FALSE(DecodePacket(std::string(kMostPacketBytes + 1, 'x'), Key(1), why)) << "too big";
  // A step of 37 samples different regions without testing every byte: 0 is in the magic, 37 in
  // FromName, and 74 onwards is past the header.
  for (std::size_t at = 0; at < good.size(); at += 37) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x20);
    EXPECT_FALSE(DecodePacket(bad, Key(1), why)) << "byte " << at << " changed";
  }
}

// A board holding the key may still send nonsense: every field is checked.
TEST(Packet, GameMessagesAreCheckedFieldByField) {
  // The spoilers capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* what;
    void (*spoil)(GameMessage&);
  };
  const Case cases[] = {
      {"escape in a name", [](GameMessage& g) { g.Game.PlayerOne = "ANN\x1b[2J"; }},
      {"a board in a name", [](GameMessage& g) { g.Game.PlayerOne = "ANN@C"; }},
      {"bad home", [](GameMessage& g) { g.Home = "a/../b"; }},
      {"bad date", [](GameMessage& g) { g.Game.PlayerOneDate = "1/1/2026"; }},
      {"day past the year", [](GameMessage& g) { g.Game.PlayerOneDay = 400; }},
      {"negative score", [](GameMessage& g) { g.Game.PlayerOneScore = -3; }},
      {"words past the turns", [](GameMessage& g) { g.Game.PlayerOneWords = 9; }},
      {"not a word", [](GameMessage& g) { g.Game.WordForTwo.Word = "Z3BRA"; }},
      {"two words at once",
       [](GameMessage& g) {
         // The sample already has WordForTwo set, so adding this one makes two pending words.
         g.Game.WordForOne = {"HORSE", ""};
       }},
      {"player two without board", [](GameMessage& g) { g.Game.PlayerTwo = "BOB"; }},
  };
  std::string why;
  // The unspoiled game must decode first; otherwise the refusals below could come from a fault in
  // the sample.
  ASSERT_TRUE(DecodeGameMessage(EncodeGameMessage(AGame()), why)) << why;
  for (const Case& c : cases) {
    // Each case starts from a new valid game, so one spoiled field cannot hide another.
    GameMessage g = AGame();
    c.spoil(g);
    EXPECT_FALSE(DecodeGameMessage(EncodeGameMessage(g), why)) << c.what;
  }
  std::string body = EncodeGameMessage(AGame());
  body[33] = 41;  // PlayerOne's length byte past its field
  EXPECT_FALSE(DecodeGameMessage(body, why));
  EXPECT_FALSE(DecodeGameMessage(body.substr(1), why)) << "a body one byte short";
}

}  // namespace
}  // namespace vorlan::league
