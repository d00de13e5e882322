// Starting, polling and stopping test binkd nodes.
#include "binkd/binkd_node.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vorlan::binkd_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool Listening(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Forks and runs argv in `dir`, in a process group of its own, killed when
// the test process dies whatever the way.
pid_t Spawn(const std::vector<std::string>& args, const std::string& dir,
            const std::string& output) {
  // These pointers refer to the strings in args, so args must stay alive and unchanged until
  // execv. The list is built before fork, which leaves the child little to do but system calls.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Taken before fork so the child can compare it with its own view of the parent.
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // Child and parent both call setpgid, so the group exists whichever runs first and a later
  // kill(-pid) finds it.
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers a parent that dies after prctl; one that died earlier shows up here
    // as a changed parent id.
    if (::getppid() != parent) ::_exit(127);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    // Append mode lets a server and a poll share one output file without overwriting each other.
    // If the open fails, the child keeps the test's own output.
    int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  return pid;
}

// Waits for `pid` up to `timeout`; kills its group when time runs out.
int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // A signal death is reported as in a shell: SIGKILL, number 9, gives 137. A program that could
    // not be executed gives Spawn's 127.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(5ms);
  }
}

}  // namespace

std::string BinkdProgram() {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // With PATH unset this begins with a colon, and the empty entry that results is skipped below.
  path += ":/usr/sbin:/usr/local/sbin";
  std::stringstream dirs(path);
  for (std::string d; std::getline(dirs, d, ':');) {
    if (d.empty()) continue;
    std::string candidate = d + "/binkd";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The port field stays 0, so bind picks a free port and getsockname reads it back. The socket is
// closed before returning, so the port is not reserved.
int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
    throw std::runtime_error("no free 127.0.0.1 port");
  }
  ::close(fd);
  return ntohs(a.sin_port);
}

// The port is chosen here, before any Start, so other nodes can already name it in their Link
// lines.
BinkdNode::BinkdNode(std::string dir, std::string address)
    : dir_(std::move(dir)), address_(std::move(address)), port_(FreeLoopbackPort()) {
  for (const char* sub : {"outb", "inbox", "inbound", "insecure", "tmp"}) {
    fs::create_directories(dir_ + "/" + sub);
  }
}

BinkdNode::~BinkdNode() {
  Stop();
}

// Changes memory alone; WriteConfig must follow before a new binkd process sees the link.
void BinkdNode::Link(const BinkdNode& other, const std::string& password, bool call) {
  std::string host = call ? "127.0.0.1:" + std::to_string(other.port()) : "-";
  node_lines_[other.address()] =
      ("node " + other.address() + "@vorlan -md " + host + " " + password + " - - " + inbox());
}

void BinkdNode::WriteConfig() const {
  // "21:1/2" gives "21".
  std::string zone = address_.substr(0, address_.find(':'));
  std::ofstream out(config());
  out << "sysname \"Test node " << address_ << "\"\n"
      << "sysop \"Test\"\nlocation \"Test\"\nnodeinfo TCP,BINKP\n"
      << "bindaddr 127.0.0.1\n"
      << "iport " << port_ << "\n"
      << "log " << dir_ << "/binkd.log\nloglevel 6\nconlog 0\n"
      << "inbound " << dir_ << "/inbound\n"
      << "inbound-nonsecure " << insecure() << "\n"
      << "temp-inbound " << dir_ << "/tmp\n"
      << "send-if-pwd\nrescan-delay 1\ncall-delay 1\n";
  // League lines bring their own domain, address and nodes, so the generated ones below are left
  // out.
  if (!league_lines_.empty()) {
    out << league_lines_;
    if (league_lines_.back() != '\n') out << '\n';
    return;
  }
  out << "domain vorlan " << outbound() << " " << zone << "\n"
      << "address " << address_ << "@vorlan\n";
  for (const auto& [address, line] : node_lines_) out << line << "\n";
}

void BinkdNode::Start() {
  if (running()) return;
  pid_ = Spawn({BinkdProgram(), "-s", config()}, dir_, dir_ + "/binkd.out");
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!Listening(port_)) {
    int status = 0;
    // A successful waitpid has reaped the child, so pid_ is cleared before throwing; otherwise
    // Stop would signal an id that may belong to another process.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("binkd ended at start; see " + dir_ + "/binkd.log");
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // Leaves no process behind when the start fails.
      Stop();
      throw std::runtime_error("binkd does not listen on port " + std::to_string(port_));
    }
    std::this_thread::sleep_for(10ms);
  }
}

void BinkdNode::Stop() {
  // Needed for more than speed: with pid_ at -1, the kill below would address process 1.
  if (!running()) return;
  ::kill(-pid_, SIGTERM);
  if (WaitFor(pid_, 5s) < 0) ::kill(-pid_, SIGKILL);
  pid_ = -1;
}

// Runs a separate process on the same configuration, so this node's server need not be running and
// pid_ is untouched.
int BinkdNode::Poll(const BinkdNode& other, std::chrono::milliseconds timeout) const {
  pid_t pid = Spawn({BinkdProgram(), "-p", "-P", other.address() + "@vorlan", config()}, dir_,
                    dir_ + "/binkd.out");
  return WaitFor(pid, timeout);
}

int BinkdNode::Shell(const std::string& command, const std::string& dir) {
  pid_t pid = Spawn({"/bin/sh", "-c", command}, dir, dir + "/shell.out");
  return WaitFor(pid, 60s);
}

std::string BinkdNode::Log() const {
  // A log that does not exist yet reads as an empty string.
  std::ifstream in(dir_ + "/binkd.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vorlan::binkd_test
