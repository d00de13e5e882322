// Benchmark helper: many nodes taking turns at one shared record file.
//
//   vorlan_bench_locks NODES ACCESSES RULE
//
// NODES processes each make ACCESSES locked read-increment-write passes over
// the first record of one file (about a millisecond of work under the lock,
// a few milliseconds apart), through the door's own WaitForFileAccess on the
// real clock. RULE "door" is the door's waiting; "sleep-after-grant" puts
// back the half-second sleep that once followed every retry, the granted
// one included, as the baseline. Prints one line:
//
//   nodes=32 accesses=640 done=640 waiting_lines=0 give_ups=0 lost=0 seconds=0.9
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/file_access.h"
#include "doorkit/door_context.h"
#include "doorkit/serial/caller_port.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"

namespace {

using namespace vorlan;

constexpr std::size_t kRecord = 100;

// A local screen that only counts the waiting lines.
class CountingConsole : public platform::Console {
 public:
  void Write(std::string_view bytes) override {
    for (std::size_t at = bytes.find("Waiting"); at != std::string_view::npos;
         at = bytes.find("Waiting", at + 1)) {
      ++lines;
    }
  }
  void DrawStatusLine(int, const std::vector<platform::StatusCell>&) override {}
  bool KeyWaiting() override { return false; }
  uint8_t ReadKey() override { return 0; }
  void WaitForInput(int, int) override {}
  int lines = 0;
};

struct Result {
  int done = 0;
  int lines = 0;
  int gave_up = 0;
};

Result Node(const std::string& path, int accesses, bool sleep_after_grant, unsigned seed) {
  CountingConsole console;
  vorlan::doorkit::NoCallerPort port;
  platform::SystemClock clock;
  vorlan::doorkit::DoorContext door(console, port, clock);
  door.Info.LocalMode = true;
  const vorlan::data::FileWaits waits{
      clock, [&](const std::string& line) { door.Line.LocalScreen().SendLine(line); }};
  vorlan::data::LockCall old_rule = [&](int handle, int32_t start, int32_t length, int wait_ms) {
    const platform::LockResult answer = platform::LockRegion(handle, start, length);
    if (wait_ms > 0) clock.Delay(wait_ms);
    return answer;
  };
  std::mt19937 random(seed);
  Result r;
  try {
    for (int i = 0; i < accesses; ++i) {
      platform::RecordFile file = platform::RecordFile::Open(path, kRecord);
      WaitForFileAccess(waits, file.Handle(), 0, static_cast<int32_t>(kRecord),
                        sleep_after_grant ? old_rule : data::LockCall{});
      uint8_t bytes[kRecord];
      file.Seek(0);
      file.Read(bytes);
      uint32_t count = 0;
      std::memcpy(&count, bytes, sizeof count);
      ++count;
      std::memcpy(bytes, &count, sizeof count);
      std::this_thread::sleep_for(std::chrono::microseconds(1000));
      file.Seek(0);
      file.Write(bytes);
      platform::UnlockRegion(file.Handle(), 0, static_cast<int32_t>(kRecord));
      file.Close();
      ++r.done;
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
    }
  } catch (const platform::ProgramEnd&) {
    r.gave_up = 1;
  }
  r.lines = console.lines;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s NODES ACCESSES door|sleep-after-grant\n", argv[0]);
    return 2;
  }
  const int nodes = std::atoi(argv[1]);
  const int accesses = std::atoi(argv[2]);
  const bool old_rule = std::string(argv[3]) == "sleep-after-grant";

  // The system's temporary directory (TMPDIR when set), a fresh folder in it.
  std::string dir_template =
      (std::filesystem::temp_directory_path() / "vorlan-locks-XXXXXX").string();
  if (::mkdtemp(dir_template.data()) == nullptr) return 1;
  const std::string path = dir_template + "/shared.dat";
  { platform::RecordFile::Create(path, kRecord).Write(std::vector<uint8_t>(kRecord).data()); }

  int start_pipe[2];
  int result_pipe[2];
  if (::pipe(start_pipe) != 0 || ::pipe(result_pipe) != 0) return 1;
  for (int n = 0; n < nodes; ++n) {
    if (::fork() == 0) {
      ::close(start_pipe[1]);
      char go;
      [[maybe_unused]] auto got = ::read(start_pipe[0], &go, 1);  // all start together
      const Result r = Node(path, accesses, old_rule, static_cast<unsigned>(n));
      [[maybe_unused]] auto put = ::write(result_pipe[1], &r, sizeof r);
      ::_exit(0);
    }
  }
  ::close(result_pipe[1]);
  const auto began = std::chrono::steady_clock::now();
  ::close(start_pipe[1]);  // the end of the pipe starts every node
  Result total;
  Result r;
  while (::read(result_pipe[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
    total.done += r.done;
    total.lines += r.lines;
    total.gave_up += r.gave_up;
  }
  while (::wait(nullptr) > 0) {
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  platform::RecordFile file = platform::RecordFile::Open(path, kRecord);
  uint8_t bytes[kRecord];
  file.Read(bytes);
  uint32_t count = 0;
  std::memcpy(&count, bytes, sizeof count);
  file.Close();
  std::filesystem::remove_all(dir_template);

  std::printf("nodes=%d accesses=%d done=%d waiting_lines=%d give_ups=%d lost=%d seconds=%.1f\n",
              nodes, nodes * accesses, total.done, total.lines, total.gave_up,
              total.done - static_cast<int>(count), seconds);
  return 0;
}
