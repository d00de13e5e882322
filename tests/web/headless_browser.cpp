// The DevTools protocol over --remote-debugging-pipe: JSON messages ended by
// a NUL byte, written to the browser's descriptor 3 and read from its 4.
#include "headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "support/utf8.h"

namespace vorlan::testing {

namespace {

// Drives a Chromium process from a test: finds the program, starts it with a pair of pipes as its
// control channel, evaluates an expression in a loaded page and shuts the process down. Start must
// succeed before Evaluate is used. Each Call sends one numbered message and blocks in Receive
// until its answer comes, while bytes not yet used wait in pending_. Messages are searched as
// plain text, not parsed into a tree.
constexpr int kBrowserInput = 3;
constexpr int kBrowserOutput = 4;
// Limits one wait in Receive, not a whole Evaluate, which makes six such waits in turn.
constexpr int kAnswerSeconds = 60;
constexpr int kCloseSeconds = 10;

bool IsProgram(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The JSON string that follows `"key":` in a message, decoded; false when
// the message has none.
bool StringField(const std::string& message, const std::string& key, std::string& value) {
  // Matches only compact JSON whose value is a string: no space after the colon, and a number is
  // not found. The first match at any depth counts.
  const std::string start = "\"" + key + "\":\"";
  std::size_t i = message.find(start);
  if (i == std::string::npos) return false;
  i += start.size();
  value.clear();
  auto hex4 = [&](std::size_t at) {
    return static_cast<uint32_t>(std::strtoul(message.substr(at, 4).c_str(), nullptr, 16));
  };
  for (; i < message.size() && message[i] != '"'; ++i) {
    if (message[i] != '\\') {
      value += message[i];
      continue;
    }
    const char e = message[++i];
    switch (e) {
      case 'n':
        value += '\n';
        break;
      case 't':
        value += '\t';
        break;
      case 'r':
        value += '\r';
        break;
      case 'b':
        value += '\b';
        break;
      case 'f':
        value += '\f';
        break;
      case 'u': {
        uint32_t cp = hex4(i + 1);
        // Leaves i on the last hex digit, since the loop steps past it.
        i += 4;
        if (cp >= 0xD800 && cp < 0xDC00 && message.compare(i + 1, 2, "\\u") == 0) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (hex4(i + 3) - 0xDC00);
          i += 6;
        }
        AppendUtf8(value, cp);
        break;
      }
      default:
        value += e;  // \" \\ \/
    }
  }
  // False when the message ended before the closing quote.
  return i < message.size();
}

// The monotonic clock keeps deadlines right when the system time is changed.
int64_t NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

std::string HeadlessBrowser::Find() {
  // A value set here decides alone: if it is not executable the answer is empty, and PATH is not
  // searched.
  if (const char* set = std::getenv("VORLAN_CHROMIUM"); set != nullptr && *set != '\0') {
    return IsProgram(set) ? set : "";
  }
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  // The name is the outer loop, so chromium in the last directory of PATH wins over google-chrome
  // in the first.
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    std::string_view dirs(path);
    while (!dirs.empty()) {
      const std::size_t colon = dirs.find(':');
      const std::string dir(dirs.substr(0, colon));
      dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
      if (!dir.empty() && IsProgram(dir + "/" + name)) return dir + "/" + name;
    }
  }
  return {};
}

HeadlessBrowser::~HeadlessBrowser() {
  Stop();
}

bool HeadlessBrowser::Start(const std::string& program, const std::string& profile_dir,
                            const std::string& log, std::string& error) {
  int in[2];   // we write, the browser reads on its descriptor 3
  int out[2];  // the browser writes on its descriptor 4, we read
  // Close-on-exec keeps our ends of the pipes out of the browser, which would otherwise hold its
  // own input open.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    error = "pipe failed";
    return false;
  }
  std::vector<std::string> args = {program,
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--window-size=1280,1024",
                                   "--remote-debugging-pipe",
                                   "--user-data-dir=" + profile_dir};
  // The sandbox cannot start as root; a test run by anyone else keeps it.
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("about:blank");
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers lead into the strings of args, so args must not change from here on. Building the
  // list before the fork leaves the child little more than system calls to make.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) {
    error = "fork failed";
    return false;
  }
  if (pid_ == 0) {
    // Its own process group, so stopping it reaches the helpers it starts.
    ::setpgid(0, 0);
    const int log_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null_fd = ::open("/dev/null", O_RDONLY);
    if (log_fd < 0 || null_fd < 0 || ::dup2(null_fd, 0) < 0 || ::dup2(log_fd, 1) < 0 ||
        ::dup2(log_fd, 2) < 0) {
      ::_exit(127);
    }
    // Moved out of the way first: a pipe may already be descriptor 3 or 4.
    const int input = ::fcntl(in[0], F_DUPFD_CLOEXEC, 10);
    const int output = ::fcntl(out[1], F_DUPFD_CLOEXEC, 10);
    // dup2 clears close-on-exec on the new descriptor, so 3 and 4 survive execv while the copies
    // at 10 and above are closed by it.
    if (input < 0 || output < 0 || ::dup2(input, kBrowserInput) < 0 ||
        ::dup2(output, kBrowserOutput) < 0) {
      ::_exit(127);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  to_browser_ = in[1];
  from_browser_ = out[0];
  // A successful fork does not show that execv worked; a first answer does. When none comes, pid_
  // stays set and Stop still ends and reaps the child.
  std::string answer = Call("Browser.getVersion", "{}", "", error);
  return !answer.empty();
}

bool HeadlessBrowser::Send(const std::string& message, std::string& error) {
  std::string data = message;
  data += '\0';
  std::size_t sent = 0;
  // A write may take only part of the data, so the loop goes on from where it stopped.
  while (sent < data.size()) {
    const ssize_t n = ::write(to_browser_, data.data() + sent, data.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "the browser's pipe is closed";
      return false;
    }
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Returns the first message that contains needle and drops those before it, so callers must wait
// for things in the order the browser sends them. Messages after the match stay in pending_ for
// the next call.
bool HeadlessBrowser::Receive(const std::string& needle, std::string& message, std::string& error) {
  const int64_t deadline = NowMs() + int64_t{kAnswerSeconds} * 1000;
  for (;;) {
    // Looks through what is already buffered before polling, as one read can bring several
    // messages or only part of one.
    for (std::size_t end; (end = pending_.find('\0')) != std::string::npos;) {
      message = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (message.find(needle) != std::string::npos) return true;
    }
    const int64_t left = deadline - NowMs();
    if (left <= 0) {
      error = "no answer from the browser within " + std::to_string(kAnswerSeconds) + " s";
      return false;
    }
    pollfd p{from_browser_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
      error = "poll failed";
      return false;
    }
    // Covers both a timeout and an interrupted poll, which leaves revents at its initial 0; the
    // time left is then worked out again.
    if (p.revents == 0) continue;
    char buf[65536];
    const ssize_t n = ::read(from_browser_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "the browser ended";
      return false;
    }
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

// Takes params as finished JSON, inserted unescaped, and returns the whole answer or an empty
// string. An empty session addresses the browser itself, not a page.
std::string HeadlessBrowser::Call(const std::string& method, const std::string& params,
                                  const std::string& session, std::string& error) {
  const std::string id = std::to_string(next_id_++);
  std::string message = "{\"id\":" + id + ",\"method\":\"" + method + "\",\"params\":" + params;
  if (!session.empty()) message += ",\"sessionId\":" + JsonString(session);
  message += "}";
  std::string answer;
  // The comma after the number keeps id 1 from matching the answer to id 12.
  if (!Send(message, error) || !Receive("{\"id\":" + id + ",", answer, error)) return {};
  if (answer.find("\"error\":") != std::string::npos) {
    error = method + ": " + answer;
    return {};
  }
  return answer;
}

bool HeadlessBrowser::Evaluate(const std::string& url, const std::string& expression,
                               std::string& value, std::string& error) {
  std::string target;
  std::string session;
  std::string answer = Call("Target.createTarget", "{\"url\":\"about:blank\"}", "", error);
  if (answer.empty() || !StringField(answer, "targetId", target)) return false;
  // With flatten, the page's messages travel over the same pipe, marked with the session's id.
  answer = Call("Target.attachToTarget",
                "{\"targetId\":" + JsonString(target) + ",\"flatten\":true}", "", error);
  if (answer.empty() || !StringField(answer, "sessionId", session)) return false;
  // Page events are sent only once enabled, so this must come before the navigation whose load
  // event is awaited.
  if (Call("Page.enable", "{}", session, error).empty()) return false;
  if (Call("Page.navigate", "{\"url\":" + JsonString(url) + "}", session, error).empty()) {
    return false;
  }
  std::string loaded;
  if (!Receive("\"method\":\"Page.loadEventFired\"", loaded, error)) return false;
  answer = Call("Runtime.evaluate",
                "{\"expression\":" + JsonString(expression) + ",\"returnByValue\":true}", session,
                error);
  if (answer.empty()) return false;
  // Only a string result is found: 1 + 1 counts as failed, while String(1 + 1) gives 2.
  if (answer.find("\"exceptionDetails\"") != std::string::npos ||
      !StringField(answer, "value", value)) {
    error = "the expression failed: " + answer;
    return false;
  }
  return true;
}

void HeadlessBrowser::Stop() {
  // Makes a second Stop, such as the destructor's, do nothing. It also keeps the negated pid below
  // from naming our own group (0) or every process (-1).
  if (pid_ <= 0) return;
  std::string error;
  if (to_browser_ >= 0) {
    const std::string id = std::to_string(next_id_++);
    // The answer is not awaited and a failed send is ignored, because the loop below watches for
    // the process itself to end.
    Send("{\"id\":" + id + ",\"method\":\"Browser.close\",\"params\":{}}", error);
  }
  int status = 0;
  const int64_t deadline = NowMs() + int64_t{kCloseSeconds} * 1000;
  // Zero means the browser still runs; its pid, once reaped, or an error ends the loop.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (NowMs() > deadline) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    ::usleep(50 * 1000);
  }
  // Helpers of the browser still in its group go with it.
  ::kill(-pid_, SIGKILL);
  // Forgotten at once, since the system may give the number to another process.
  pid_ = -1;
  if (to_browser_ >= 0) ::close(to_browser_);
  if (from_browser_ >= 0) ::close(from_browser_);
  to_browser_ = from_browser_ = -1;
}

}  // namespace vorlan::testing
