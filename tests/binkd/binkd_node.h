// Real binkd mailers for tests: one node per temporary directory, each with
// its own configuration, listening on a free 127.0.0.1 port, started and
// stopped by the test. No system binkd, configuration or spool is touched.
//
// A node's directory holds
//   binkd.cfg     its configuration (WriteConfig)
//   outb/         the BinkleyTerm-style outbound of its own zone
//   inbox/        where files of its password-checked links arrive (each link's ibox)
//   inbound/      binkd's inbound for other password sessions
//   insecure/     binkd's inbound for sessions without a password
//   tmp/          partial files while receiving
//   binkd.log
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace vorlan::binkd_test {

// The binkd program (along PATH, then /usr/sbin), or empty when it is absent.
std::string BinkdProgram();

// A 127.0.0.1 TCP port nothing listens on at the moment.
int FreeLoopbackPort();

class BinkdNode {
 public:
  // `address` in 4D form ("21:1/2"); the node's domain is "vorlan" with
  // its default zone the address's zone.
  BinkdNode(std::string dir, std::string address);
  ~BinkdNode();
  BinkdNode(const BinkdNode&) = delete;
  BinkdNode& operator=(const BinkdNode&) = delete;

  const std::string& dir() const { return dir_; }
  const std::string& address() const { return address_; }
  int port() const { return port_; }
  std::string config() const { return dir_ + "/binkd.cfg"; }
  std::string outbound() const { return dir_ + "/outb"; }
  std::string inbox() const { return dir_ + "/inbox"; }
  std::string insecure() const { return dir_ + "/insecure"; }

  // A node line for `other` with the session password; `call` gives its
  // host and port (else this node never calls it). Files from it arrive
  // in inbox(). A second link to the same node replaces the first.
  void Link(const BinkdNode& other, const std::string& password, bool call);
  // Lines taken as they are, in place of the node's own domain, address
  // and node lines (the README's, after their paths and hosts are replaced).
  void UseLeagueLines(std::string lines) { league_lines_ = std::move(lines); }
  void WriteConfig() const;

  // Starts binkd as a server (it answers calls, makes none) and waits until
  // it listens.
  void Start();
  // Ends it (SIGTERM, then SIGKILL) and waits for it.
  void Stop();
  bool running() const { return pid_ > 0; }

  // Calls `other` once (binkd -p -P), sending what the outbound holds for it
  // and receiving what it holds; answers binkd's exit status, -1 on timeout.
  int Poll(const BinkdNode& other,
           std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  // Runs `command` through /bin/sh in this node's directory; answers its exit status.
  static int Shell(const std::string& command, const std::string& dir);

  std::string Log() const;

 private:
  std::string dir_;
  std::string address_;
  int port_;
  std::map<std::string, std::string> node_lines_;  // by address
  std::string league_lines_;
  pid_t pid_ = -1;
};

}  // namespace vorlan::binkd_test
