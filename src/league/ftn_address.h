// A board's address in a FidoNet-technology network: zone:net/node, and
// .point for a point of that node. The mailer's outbound names every flow
// file after one, so an address read from a setting is checked strictly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlan::league {

// The ranges an address takes here. A zone's outbound directory carries the
// zone in three hex digits (outbound.ZZZ), so zones stop at 4095; nets,
// nodes and points are the signed 16-bit numbers of the FTN packet formats.
inline constexpr int kMaxFtnZone = 4095;
inline constexpr int kMaxFtnNumber = 32767;

struct FtnAddress {
  int zone = 0;   // 1 .. kMaxFtnZone
  int net = 0;    // 1 .. kMaxFtnNumber
  int node = 0;   // 0 .. kMaxFtnNumber (0: the net's host)
  int point = 0;  // 0 .. kMaxFtnNumber (0: the node itself)

  friend bool operator==(const FtnAddress&, const FtnAddress&) = default;
};

// The outcome of reading an address: the address, or a one-line reason
// that quotes what was wrong.
struct FtnAddressParse {
  std::optional<FtnAddress> address;
  std::string error;
};

// Reads "zone:net/node" or "zone:net/node.point": decimal digits only (at
// most five per number), no spaces, signs or @domain, every number in range.
FtnAddressParse ParseFtnAddress(std::string_view text);

// "2:5020/999", with ".1" only for a point.
std::string FormatFtnAddress(const FtnAddress& address);

}  // namespace vorlan::league
