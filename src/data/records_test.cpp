// The three record layouts, byte by byte, in both directions.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/dictionary_entry.h"
#include "data/game_record.h"
#include "data/user_record.h"

namespace vorlan::data {
namespace {

// A record image built field by field at the offsets of the file format.
template <std::size_t N>
struct Image {
  // Starts all zero, so every byte a test does not set, such as a string's unused tail, is
  // expected to be zero in the encoder's output too.
  std::array<uint8_t, N> bytes{};
  // The caller chooses an offset that leaves room for the length byte and the text; nothing is cut
  // here, and the length must fit one byte.
  void Str(std::size_t at, std::string_view s) {
    bytes[at] = static_cast<uint8_t>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) bytes[at + 1 + i] = static_cast<uint8_t>(s[i]);
  }
  // Takes the unsigned bit pattern, so negative fields are spelled out in the images: -2 is 0xFFFE
  // and -7 is 0xFFF9.
  void I16(std::size_t at, uint16_t v) {
    bytes[at] = static_cast<uint8_t>(v & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void I32(std::size_t at, uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
};

UserRecord SampleUser() {
  UserRecord u;
  u.LastCallDate = "03/05/93";
  u.LastCallDay = -2;
  u.UserName = "JOHN Q. PUBLIC-SMITH";
  // Four different bytes, so any mix-up in byte order shows; 70000 in the next slot does not fit
  // 16 bits, so a slot cut to two bytes shows as well.
  u.GameSlots[0] = 0x01020304;
  u.GameSlots[1] = 70000;
  // The last slot: it starts at 52 + 4 * 74 = 348 and ends just before GameCount at 352.
  u.GameSlots[74] = 74;
  u.GameCount = 0x0203;
  u.Wins = 300;
  u.TotalPoints = -7;
  return u;
}

Image<kUserRecordSize> SampleUserImage() {
  Image<kUserRecordSize> im;
  im.Str(0, "03/05/93");
  // The date field takes 1 + 8 bytes, which puts the day at 9 and the name at 11; the name's 1 +
  // 40 bytes then end at 52, where the slots begin.
  im.I16(9, 0xFFFE);
  im.Str(11, "JOHN Q. PUBLIC-SMITH");
  // Slots that SampleUser leaves alone must encode as -1, all bits set. They are filled first, and
  // the three used slots are then written over them.
  for (std::size_t i = 0; i < kGameSlotCount; ++i) im.I32(52 + 4 * i, 0xFFFFFFFF);
  im.I32(52, 0x01020304);
  im.I32(56, 70000);
  im.I32(52 + 4 * 74, 74);
  im.I16(352, 0x0203);
  im.I16(354, 300);
  im.I16(356, 0xFFF9);
  return im;
}

GameRecord SampleGame() {
  GameRecord g;
  g.PlayerOne = "ANN LEE";
  // Exactly the field's capacity, so the text has no unused tail and any slip in the next field's
  // offset would show.
  g.PlayerTwo = std::string(40, 'B');
  g.PlayerOneDate = "12/22/26";
  g.PlayerTwoDate = "01/02/27";
  g.PlayerOneDay = 356;
  g.PlayerTwoDay = 2;
  g.PlayerOneScore = -1;
  g.PlayerTwoScore = 0x1234;
  g.PlayerOneWords = 3;
  g.PlayerTwoWords = 2;
  g.WordForTwo = {"GALLOWS", "A frame for hanging"};
  // Both texts fill their fields; 255 is also the largest length a single byte can hold.
  g.WordForOne = {std::string(25, 'Z'), std::string(255, 'd')};
  return g;
}

Image<kGameRecordSize> SampleGameImage() {
  Image<kGameRecordSize> im;
  im.Str(0, "ANN LEE");
  im.Str(41, std::string(40, 'B'));
  im.Str(82, "12/22/26");
  im.Str(91, "01/02/27");
  im.I16(100, 356);
  im.I16(102, 2);
  im.I16(104, 0xFFFF);
  im.I16(106, 0x1234);
  im.I16(108, 3);
  im.I16(110, 2);
  // A word slot is 1 + 25 bytes of word and 1 + 255 of definition: the word at 112 puts its
  // definition at 138 and the second slot at 394, whose definition starts at 420.
  im.Str(112, "GALLOWS");
  im.Str(138, "A frame for hanging");
  im.Str(394, std::string(25, 'Z'));
  im.Str(420, std::string(255, 'd'));
  return im;
}

// Each direction is checked against the hand-built image rather than by a round trip, in which the
// same wrong offset in encoder and decoder would cancel out.
TEST(RecordsTest, UserRecordFieldsLieAtTheirOffsetsBothWays) {
  const auto expected = SampleUserImage().bytes;
  EXPECT_EQ(EncodeUserRecord(SampleUser()), expected);
  EXPECT_EQ(DecodeUserRecord(expected.data()), SampleUser());
}

TEST(RecordsTest, GameRecordFieldsLieAtTheirOffsetsBothWays) {
  const auto expected = SampleGameImage().bytes;
  EXPECT_EQ(EncodeGameRecord(SampleGame()), expected);
  EXPECT_EQ(DecodeGameRecord(expected.data()), SampleGame());
}

TEST(RecordsTest, DictionaryEntryIsTheLayoutOfAGameRecordsWordSlot) {
  const DictionaryEntry e{"GALLOWS", "A frame for hanging"};
  Image<kDictionaryEntrySize> im;
  im.Str(0, "GALLOWS");
  im.Str(26, "A frame for hanging");
  EXPECT_EQ(EncodeDictionaryEntry(e), im.bytes);
  EXPECT_EQ(DecodeDictionaryEntry(im.bytes.data()), e);

  // The slot for player two's word is one dictionary record, copied as a block.
  const auto game = SampleGameImage().bytes;
  // 112 and 394 are where the two word slots start in the game record, so the dictionary decoder
  // can be pointed straight at them.
  EXPECT_EQ(DecodeDictionaryEntry(game.data() + 112), SampleGame().WordForTwo);
  EXPECT_EQ(DecodeDictionaryEntry(game.data() + 394), SampleGame().WordForOne);
}

TEST(RecordsTest, BytesPastAStringsLengthAreNotSignificant) {
  auto im = SampleUserImage();
  // The name's characters start at 12, after its length byte at 11, and the sample name has 20 of
  // them, so the tail runs from 32 to 51.
  for (std::size_t i = 12 + 20; i < 52; ++i) im.bytes[i] = 0xAA;  // the name's unused tail
  EXPECT_EQ(DecodeUserRecord(im.bytes.data()), SampleUser());

  // What the door writes has the unused tail zeroed.
  const auto written = EncodeUserRecord(SampleUser());
  for (std::size_t i = 12 + 20; i < 52; ++i) EXPECT_EQ(written[i], 0) << "byte " << i;
}

// A length byte larger than its field reads as the field's capacity, never
// taking bytes of the next field.
TEST(RecordsTest, OverLongLengthBytesReadAsTheFieldsCapacity) {
  struct Field {
    const char* name;
    std::size_t offset;
    std::size_t capacity;
  };
  {
    auto im = SampleUserImage();
    for (const Field& f : {Field{"LastCallDate", 0, 8}, Field{"UserName", 11, 40}}) {
      // 0xFF is above both capacities, 8 and 40. Filling the whole field with 'x' makes the
      // decoded length visible: one character too many would come from the next field.
      im.bytes[f.offset] = 0xFF;
      for (std::size_t i = 1; i <= f.capacity; ++i) im.bytes[f.offset + i] = 'x';
    }
    const UserRecord u = DecodeUserRecord(im.bytes.data());
    EXPECT_EQ(u.LastCallDate, std::string(8, 'x'));
    EXPECT_EQ(u.UserName, std::string(40, 'x'));
    // The day follows the date directly and the first slot follows the name, so these two show
    // that the neighbours still decode as before.
    EXPECT_EQ(u.LastCallDay, -2);
    EXPECT_EQ(u.GameSlots[0], 0x01020304);
  }
  {
    const std::vector<Field> fields = {
        {"PlayerOne", 0, 40},     {"PlayerTwo", 41, 40},
        {"PlayerOneDate", 82, 8}, {"PlayerTwoDate", 91, 8},
        {"WordForTwo", 112, 25},  {"WordForTwoDefinition", 138, 255},
        {"WordForOne", 394, 25},  {"WordForOneDefinition", 420, 255}};
    auto im = SampleGameImage();
    for (const Field& f : fields) {
      // One more than the capacity is the smallest over-long length, 26 for a 25-character word. A
      // definition's 255 cannot be exceeded in one byte, so that field is tested at its limit.
      im.bytes[f.offset] = static_cast<uint8_t>(f.capacity == 255 ? 255 : f.capacity + 1);
      for (std::size_t i = 1; i <= f.capacity; ++i) im.bytes[f.offset + i] = 'x';
    }
    const GameRecord g = DecodeGameRecord(im.bytes.data());
    const std::vector<std::string> got = {g.PlayerOne,       g.PlayerTwo,
                                          g.PlayerOneDate,   g.PlayerTwoDate,
                                          g.WordForTwo.Word, g.WordForTwo.Definition,
                                          g.WordForOne.Word, g.WordForOne.Definition};
    // `fields` and `got` are matched by index, so both lists must keep the same order.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(got[i], std::string(fields[i].capacity, 'x')) << fields[i].name;
    }
    EXPECT_EQ(g.PlayerOneDay, 356);
    EXPECT_EQ(g.PlayerTwoWords, 2);
  }
}

TEST(RecordsTest, OverLongTextsAreCutToTheirFieldWhenWritten) {
  UserRecord u;
  u.UserName = std::string(50, 'N');
  u.LastCallDate = "12/22/2026";
  const auto b = EncodeUserRecord(u);
  // The stored length is that of the cut text, 40 rather than 50; otherwise the length byte would
  // claim characters that were never written.
  EXPECT_EQ(b[11], 40);
  EXPECT_EQ(b[0], 8);
  EXPECT_EQ(b[52], 0xFF);  // the first game slot starts right after the name, untouched
  const UserRecord back = DecodeUserRecord(b.data());
  EXPECT_EQ(back.UserName, std::string(40, 'N'));
  // Ten characters cut to eight lose the last two digits of the year.
  EXPECT_EQ(back.LastCallDate, "12/22/20");
}

}  // namespace
}  // namespace vorlan::data
