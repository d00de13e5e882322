/*
 * Sends two packets of one name through a directory transport, then reads them back through a
 * second one whose inbound is the first one's outbound folder for HUB. The stray files are written
 * before Inbound is called, so a single listing shows both what is taken and what is skipped.
 */
#include "league/directory_transport.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace vorlan::league {
namespace {

TEST(DirectoryTransport, TwoSendersOfOneNameKeepBothPacketsAndOnlyPacketsArrive) {
  testing::TempDir dir;
  DirectoryTransport a("in", "net");
  a.Send({"HUB", "0AB00001.VLP", "first"});
  a.Send({"HUB", "0AB00001.VLP", "second"});  // another board chose the same name
  DirectoryTransport hub(dir.path() + "/net/HUB", "net");
  dir.Write("net/HUB/NOTES.TXT", "left alone");
  dir.Write("net/HUB/0AB00009.VLP.tmp42", "half written");
  dir.Write("net/HUB/lower.vlp", "any case");
  const auto paths = hub.Inbound();
  // An assertion, not an expectation, since the lines below index three paths.
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0], dir.path() + "/net/HUB/0AB00001.VLP");
  EXPECT_EQ(paths[1], dir.path() + "/net/HUB/0AB00002.VLP")
      << "the next free 8.3 name: its end counted on";
  EXPECT_EQ(dir.Read("net/HUB/0AB00001.VLP"), "first");
  EXPECT_EQ(dir.Read("net/HUB/0AB00002.VLP"), "second");
  EXPECT_EQ(paths[2], dir.path() + "/net/HUB/lower.vlp");
}

}  // namespace
}  // namespace vorlan::league
