// Encoding and checking the league's messages.
#include "league/message.h"

#include "data/user_record.h"
#include "game/dictionary.h"
#include "league/league_config.h"
#include "league/wire_bytes.h"

namespace vorlan::league {

namespace {

// Day numbers count no leap day: 1 to 365 (0 for none yet).
constexpr int16_t kLastDay = 365;

// Empty stands for no date yet. Otherwise only the shape is tested, two digits three times with
// slashes between, so 99/99/99 passes.
bool IsDateText(const std::string& s) {
  if (s.empty()) return true;
  if (s.size() != 8 || s[2] != '/' || s[5] != '/') return false;
  for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// '@' is refused because it joins name and board when the league top ten is shown. An empty name
// passes, so a caller that needs a name tests for that itself.
bool IsPlayerName(const std::string& s) {
  return IsPrintableText(s) && s.find('@') == std::string::npos;
}

bool IsBoardOrEmpty(const std::string& s) {
  return s.empty() || IsBoardId(s);
}

// Answers the first rule broken, or nothing when the game is sound. It looks at decoded fields, so
// the length bytes of the record must be checked before it is called.
std::optional<std::string> CheckGame(const GameMessage& g) {
  const data::GameRecord& r = g.Game;
  if (!IsBoardId(g.Home)) return "bad home board";
  if (!IsBoardId(g.OneBoard) || !IsBoardOrEmpty(g.TwoBoard)) return "bad player board";
  if (r.PlayerOne.empty() || !IsPlayerName(r.PlayerOne) || !IsPlayerName(r.PlayerTwo))
    return "bad player name";
  // Player two and his board come together or not at all: both are empty while the game is open,
  // and one without the other is refused.
  if (r.PlayerTwo.empty() != g.TwoBoard.empty()) return "player two without his board";
  if (!IsDateText(r.PlayerOneDate) || !IsDateText(r.PlayerTwoDate)) return "bad date";
  for (const int16_t day : {r.PlayerOneDay, r.PlayerTwoDay}) {
    if (day < 0 || day > kLastDay) return "bad day number";
  }
  for (const int16_t n : {r.PlayerOneScore, r.PlayerTwoScore}) {
    if (n < 0) return "bad score";
  }
  // The sum is an int, so 255 turns give a limit of 256 and do not wrap to 0. Player one must have
  // at least one word, while player two may have none yet.
  const int most_words = g.TurnsPerGame + 1;
  if (r.PlayerOneWords < 1 || r.PlayerOneWords > most_words || r.PlayerTwoWords < 0 ||
      r.PlayerTwoWords > most_words)
    return "bad word count";
  for (const data::DictionaryEntry* w : {&r.WordForTwo, &r.WordForOne}) {
    if (!game::IsValidWord(w->Word) || !IsPrintableText(w->Definition)) return "bad word";
  }
  // At most one of the two players can have a word waiting for him.
  if (!r.WordForTwo.Word.empty() && !r.WordForOne.Word.empty()) return "two words pending";
  return std::nullopt;
}

// 0 tells DecodeMessage to skip the size test. A new kind needs its case here and must also fit
// the range in IsKnownKind.
std::size_t BodySizeOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Ack:
      return kAckBodySize;
    case MessageKind::Offer:
    case MessageKind::Claim:
    case MessageKind::Taken:
    case MessageKind::Turn:
    case MessageKind::End:
    case MessageKind::Purged:
      return kGameBodySize;
    case MessageKind::Standing:
    case MessageKind::LeagueTop:
      return 0;  // variable, checked by DecodeRows
  }
  return 0;
}

// Tests the raw byte before it is cast to MessageKind. It relies on the kinds being numbered
// without gaps from Ack to LeagueTop, so 0 and 10 are refused.
bool IsKnownKind(uint8_t k) {
  return k >= static_cast<uint8_t>(MessageKind::Ack) &&
         k <= static_cast<uint8_t>(MessageKind::LeagueTop);
}

}  // namespace

bool IsPrintableText(const std::string& s) {
  for (const char c : s) {
    // As unsigned, the code page's characters from 128 up count as printable; as signed chars they
    // would be negative and fall below 32.
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
  }
  return true;
}

// Holds as long as the six game kinds stay next to each other in the enum, 2 to 7.
bool IsGameKind(MessageKind kind) {
  return kind >= MessageKind::Offer && kind <= MessageKind::Purged;
}

// The order of the writes is the wire layout, and DecodeMessage reads in the same order, so the
// two change together. The length has 16 bits, which limits a body to 65535 bytes; a game body
// takes 709 and a full LeagueTop 561.
std::string EncodeMessage(const Message& m) {
  Writer w;
  w.U8(static_cast<uint8_t>(m.Kind));
  w.U32(m.LinkSeq);
  w.Text(m.Origin, kBoardIdCapacity);
  w.U32(m.OriginSeq);
  w.Text(m.To, kBoardIdCapacity);
  w.U16(static_cast<uint16_t>(m.Body.size()));
  w.Raw(m.Body);
  // Bytes() is moved from, which hands over the buffer without a copy; the writer is not used
  // afterwards.
  return std::move(w.Bytes());
}

// Reads from the reader's current place and takes exactly one message, so calls can follow one
// another through a packet. The body is checked for size only; its content is left to DecodeAck,
// DecodeGameMessage or DecodeRows.
std::optional<Message> DecodeMessage(Reader& in, std::string& why) {
  Message m;
  const uint8_t kind = in.U8();
  m.LinkSeq = in.U32();
  m.Origin = in.Text(kBoardIdCapacity);
  m.OriginSeq = in.U32();
  m.To = in.Text(kBoardIdCapacity);
  const uint16_t length = in.U16();
  m.Body = std::string(in.Take(length));
  // One test covers all the reads above, so no field may be relied on before it.
  if (in.Failed()) {
    why = "a message runs past the packet's end";
    return std::nullopt;
  }
  if (!IsKnownKind(kind)) {
    why = "unknown message kind " + std::to_string(kind);
    return std::nullopt;
  }
  m.Kind = static_cast<MessageKind>(kind);
  if (!IsBoardId(m.Origin) || (m.To != kEveryMember && !IsBoardId(m.To))) {
    why = "bad board id in a message";
    return std::nullopt;
  }
  // Standing and LeagueTop give 0 here and pass with whatever length they have, because their size
  // depends on the row count inside the body.
  const std::size_t size = BodySizeOf(m.Kind);
  if (size != 0 && m.Body.size() != size) {
    why = "a message body of the wrong size";
    return std::nullopt;
  }
  // An Ack must have link number 0 and every other kind must not. A Turn with 0 gives false !=
  // true and is refused, and so is an Ack with 5, which gives true != false.
  if ((m.Kind == MessageKind::Ack) != (m.LinkSeq == 0)) {
    why = "a message without its link number";
    return std::nullopt;
  }
  return m;
}

std::string EncodeAck(uint32_t through, uint64_t written) {
  Writer w;
  w.U32(through);
  w.U64(written);
  return std::move(w.Bytes());
}

std::optional<std::pair<uint32_t, uint64_t>> DecodeAck(const std::string& body) {
  Reader in(body);
  const uint32_t through = in.U32();
  const uint64_t written = in.U64();
  // AtEnd refuses bytes left over after the 12, just as Failed refuses a body that is too short.
  if (in.Failed() || !in.AtEnd()) return std::nullopt;
  return std::make_pair(through, written);
}

std::string EncodeGameMessage(const GameMessage& g) {
  Writer w;
  w.Text(g.Home, kBoardIdCapacity);
  w.U32(g.Serial);
  w.U8(g.TurnsPerGame);
  w.U8(g.DaysKeep);
  w.Text(g.OneBoard, kBoardIdCapacity);
  w.Text(g.TwoBoard, kBoardIdCapacity);
  // The fields before the record take 9 + 4 + 1 + 1 + 9 + 9 = 33 bytes, and the 676 of the record
  // bring the body to kGameBodySize.
  const data::GameBytes record = EncodeGameRecord(g.Game);
  w.Raw(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
  return std::move(w.Bytes());
}

std::optional<GameMessage> DecodeGameMessage(const std::string& body, std::string& why) {
  Reader in(body);
  GameMessage g;
  g.Home = in.Text(kBoardIdCapacity);
  g.Serial = in.U32();
  g.TurnsPerGame = in.U8();
  g.DaysKeep = in.U8();
  g.OneBoard = in.Text(kBoardIdCapacity);
  g.TwoBoard = in.Text(kBoardIdCapacity);
  const std::string_view record = in.Take(data::kGameRecordSize);
  // Must come before the record is indexed below, since a short body would not give a view of full
  // length.
  if (in.Failed() || !in.AtEnd()) {
    why = "a game message of the wrong size";
    return std::nullopt;
  }
  // The record's own length bytes are checked, not capped as the door's files are.
  static constexpr std::size_t kStrings[][2] = {{0, 40},   {41, 40},   {82, 8},   {91, 8},
                                                {112, 25}, {138, 255}, {394, 25}, {420, 255}};
  // Each pair is the offset of a length byte and the most it may hold. A field takes one byte more
  // than its limit: 0 + 1 + 40 leads to 41, and the last, 420 + 1 + 255, ends at 676. A change to
  // the record's layout has to be carried over here.
  for (const auto& s : kStrings) {
    // Without the cast a length such as 200 could be negative where char is signed, and would pass
    // as small.
    if (static_cast<uint8_t>(record[s[0]]) > s[1]) {
      why = "a string longer than its field";
      return std::nullopt;
    }
  }
  g.Game = data::DecodeGameRecord(reinterpret_cast<const uint8_t*>(record.data()));
  if (auto bad = CheckGame(g)) {
    why = *bad;
    return std::nullopt;
  }
  return g;
}

// Nothing in the bytes tells whether boards are included, so the reader must pass the same
// with_boards. Rows after the tenth are dropped, so sort before encoding.
std::string EncodeRows(const std::vector<StandingRow>& rows, bool with_boards) {
  Writer w;
  const std::size_t n = rows.size() < kTopRows ? rows.size() : kTopRows;
  w.U8(static_cast<uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    w.Text(rows[i].Name, data::kNameCapacity);
    if (with_boards) w.Text(rows[i].Board, kBoardIdCapacity);
    w.I32(rows[i].TotalPoints);
    w.I16(rows[i].Wins);
  }
  return std::move(w.Bytes());
}

std::optional<std::vector<StandingRow>> DecodeRows(const std::string& body, bool with_boards,
                                                   std::string& why) {
  Reader in(body);
  const uint8_t n = in.U8();
  const std::size_t row = with_boards ? kLeagueTopRowSize : kStandingRowSize;
  // The count is limited and must match the bytes left exactly: 3 rows with boards need 3 x 56 =
  // 168. This comes before the vector is sized from the count. A count of 0 with nothing after it
  // is a valid empty standing.
  if (in.Failed() || n > kTopRows || in.Left() != n * row) {
    why = "a standing of the wrong size";
    return std::nullopt;
  }
  std::vector<StandingRow> rows(n);
  for (StandingRow& r : rows) {
    r.Name = in.Text(data::kNameCapacity);
    if (with_boards) r.Board = in.Text(kBoardIdCapacity);
    r.TotalPoints = in.I32();
    r.Wins = in.I16();
    // One bad row refuses the whole list, so a caller never gets part of a standing. Points and
    // wins are signed on the wire, hence the tests for negative values.
    if (in.Failed() || r.Name.empty() || !IsPlayerName(r.Name) ||
        (with_boards && !IsBoardId(r.Board)) || r.TotalPoints < 0 || r.Wins < 0) {
      why = "a bad standing row";
      return std::nullopt;
    }
  }
  return rows;
}

}  // namespace vorlan::league
