/*
 * Runs tables of address texts through ParseFtnAddress: one of texts it must accept, one of texts
 * it must refuse. Accepted texts are compared field by field and then written back with
 * FormatFtnAddress. Refused texts must leave the address empty and give the expected reason. A new
 * rule in the parser is covered by adding a row to either table.
 */
#include "league/ftn_address.h"

#include <gtest/gtest.h>

namespace vorlan::league {
namespace {

// The written form may differ from the one read: "21:01/002" loses its leading zeros and becomes
// "21:1/2".
TEST(FtnAddress, ReadsNodesAndPointsAndWritesThemBack) {
  struct Case {
    const char* text;
    FtnAddress address;
    const char* formatted;
  };
  const Case cases[] = {
      {"2:5020/999", {2, 5020, 999, 0}, "2:5020/999"},
      {"1:1/0", {1, 1, 0, 0}, "1:1/0"},
      {"2:5020/999.1", {2, 5020, 999, 1}, "2:5020/999.1"},
      {"2:5020/999.0", {2, 5020, 999, 0}, "2:5020/999"},
      {"4095:32767/32767.32767", {4095, 32767, 32767, 32767}, "4095:32767/32767.32767"},
      {"21:01/002", {21, 1, 2, 0}, "21:1/2"},
  };
  for (const Case& c : cases) {
    FtnAddressParse p = ParseFtnAddress(c.text);
    // Stops the test before an empty address is dereferenced below.
    ASSERT_TRUE(p.address) << c.text << ": " << p.error;
    EXPECT_EQ(*p.address, c.address) << c.text;
    EXPECT_EQ(FormatFtnAddress(*p.address), c.formatted);
  }
}

// The first rows break the shape and the later ones only a range: 99999 has an allowed number of
// digits but is too large for a node.
TEST(FtnAddress, RefusesEverythingElseWithTheReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "expected zone:net/node"},
      {"5020/999", "expected zone:net/node"},
      {"2:5020", "expected zone:net/node"},
      {"2:5020/", "expected zone:net/node"},
      {"2:5020/999.", "expected zone:net/node"},
      {" 2:5020/999", "expected zone:net/node"},
      {"2:5020/999 ", "expected zone:net/node"},
      {"2:-1/999", "expected zone:net/node"},
      {"2:+5/999", "expected zone:net/node"},
      {"2:5020/999.1.2", "expected zone:net/node"},
      {"2:5020/999x", "expected zone:net/node"},
      {"2:000005020/1", "expected zone:net/node"},  // six digits or more, whatever their value
      {"2:5020/999@fidonet", "no @domain"},
      {"0:5020/999", "zone must be 1 to 4095"},
      {"4096:1/1", "zone must be 1 to 4095"},
      {"2:0/1", "net must be 1 to 32767"},
      {"2:32768/1", "net must be 1 to 32767"},
      {"2:1/32768", "node must be 0 to 32767"},
      {"2:1/1.32768", "point must be 0 to 32767"},
      {"2:1/99999", "node must be 0 to 32767"},
  };
  for (const Case& c : cases) {
    FtnAddressParse p = ParseFtnAddress(c.text);
    EXPECT_FALSE(p.address) << '"' << c.text << '"';
    // Only part of the message is matched, so the rest of its wording may change.
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << '"' << c.text << "\": " << p.error;
    // Whatever the reason, the error must quote the whole input, even an empty one.
    EXPECT_NE(p.error.find(std::string("\"") + c.text + "\""), std::string::npos) << p.error;
  }
}

}  // namespace
}  // namespace vorlan::league
