// The messages boards of a league send each other, and their bodies.
//
// Every message, field by field (little-endian):
//
//   offset  size  field
//        0     1  Kind        see MessageKind
//        1     4  LinkSeq     uint32: the sender's number for it on this link
//                             (1, 2, 3 ... per sender and receiver); 0 on an Ack
//        5     9  Origin      string of up to 8: the board where it was made
//       14     4  OriginSeq   uint32: the origin's own number for it
//       18     9  To          string of up to 8: the board it is for, "*" for every member
//       27     2  BodyLength  uint16: the bytes of the body, exactly as the kind requires
//       29     .  Body
//
// A board applies a link's messages in LinkSeq order, once each: a number it
// has applied is acknowledged and otherwise ignored, one beyond the next
// waits for the gap to fill. The hub passes a member's message on with the
// same Origin and OriginSeq and its own LinkSeq, so (Origin, OriginSeq) names
// a message everywhere.
//
// Bodies:
//
//   Ack (12 bytes)     0  4  Through  uint32: every LinkSeq up to this one has arrived
//                      4  8  Written  uint64: the acknowledging board's clock, seconds since 1970
//
//   a game message (Offer, Claim, Taken, Turn, End, Purged; 709 bytes):
//        0     9  Home         string of up to 8: the game's home board
//        9     4  Serial       uint32: the home board's number for the game
//       13     1  TurnsPerGame the home board's setting, which holds for the game
//       14     1  DaysKeep     the home board's days a game is kept without a turn
//       15     9  OneBoard     string of up to 8: player one's board
//       24     9  TwoBoard     string of up to 8: player two's board; empty while open
//       33   676  Game         the game as a vorlstat.dat record, the names without boards
//
//   Standing (1 + 47 x n): a member's best players, for the league top ten
//        0     1  Count        0 to 10
//        1  47 n  rows: Name string of up to 40, TotalPoints int32, Wins int16
//
//   LeagueTop (1 + 56 x n): the league top ten, from the hub, best first
//        0     1  Count        0 to 10
//        1  56 n  rows: Name string of up to 40, Board string of up to 8,
//                 TotalPoints int32, Wins int16
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/game_record.h"

namespace vorlan::league {

enum class MessageKind : uint8_t {
  Ack = 1,
  Offer = 2,      // home to every member: an open game
  Claim = 3,      // a member to the home board: its caller accepted the game
  Taken = 4,      // home to every member: the game went to TwoBoard's player
  Turn = 5,       // between the two boards: a turn was played
  End = 6,        // between the two boards: the last turn or a concession ended it
  Purged = 7,     // home to the other board (or every member while open): removed unplayed
  Standing = 8,   // member to hub
  LeagueTop = 9,  // hub to every member
};

inline constexpr std::size_t kMessageHeaderSize = 29;
inline constexpr std::size_t kGameBodySize = 709;
inline constexpr std::size_t kAckBodySize = 12;
inline constexpr std::size_t kStandingRowSize = 47;
inline constexpr std::size_t kLeagueTopRowSize = 56;
inline constexpr std::size_t kTopRows = 10;
inline constexpr const char* kEveryMember = "*";

struct GameMessage {
  std::string Home;
  uint32_t Serial = 0;
  uint8_t TurnsPerGame = 0;
  uint8_t DaysKeep = 0;
  std::string OneBoard;
  std::string TwoBoard;
  data::GameRecord Game;  // names without their boards
};

struct StandingRow {
  std::string Name;
  std::string Board;  // empty in a member's own Standing
  int32_t TotalPoints = 0;
  int16_t Wins = 0;
};

struct Message {
  MessageKind Kind = MessageKind::Ack;
  uint32_t LinkSeq = 0;
  std::string Origin;
  uint32_t OriginSeq = 0;
  std::string To;
  std::string Body;  // encoded as the kind says
};

bool IsGameKind(MessageKind kind);

std::string EncodeMessage(const Message& m);
// Decodes one message at the reader's place; nothing (with `why`) when any
// field is out of bounds or the body is not its kind's.
class Reader;
std::optional<Message> DecodeMessage(Reader& in, std::string& why);

std::string EncodeAck(uint32_t through, uint64_t written);
std::optional<std::pair<uint32_t, uint64_t>> DecodeAck(const std::string& body);

std::string EncodeGameMessage(const GameMessage& g);
// Checks every field as untrusted: board ids, names (printable, no '@'),
// dates, day numbers, counts, words and definitions.
std::optional<GameMessage> DecodeGameMessage(const std::string& body, std::string& why);

std::string EncodeRows(const std::vector<StandingRow>& rows, bool with_boards);
std::optional<std::vector<StandingRow>> DecodeRows(const std::string& body, bool with_boards,
                                                   std::string& why);

// Printable in the door's code page: no control character (ESC above all).
bool IsPrintableText(const std::string& s);

}  // namespace vorlan::league
