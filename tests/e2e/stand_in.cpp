// A tiny terminal program for the harness's own tests: it draws known colours, puts the terminal
// in raw mode, reports every key and the clock, and quits on q. With --leave-raw it quits without
// restoring the terminal, so a test can show that the harness notices.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void Say(const char* text) {
  const size_t len = std::strlen(text);
  if (write(STDOUT_FILENO, text, len) < 0) _exit(3);
}

void SayClock(const char* label) {
  char text[64];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  char line[96];
  std::snprintf(line, sizeof line, "\x1b[3;1H%s %s", label, text);
  Say(line);
}

}  // namespace

int main(int argc, char** argv) {
  const bool leave_raw = argc > 1 && std::strcmp(argv[1], "--leave-raw") == 0;
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  Say("\x1b[2J\x1b[H\x1b[1m\x1b[31mRED\x1b[0m plain \xe2\x94\x80\r\n");
  Say("\x1b[24;1H\x1b[42m\x1b[93mSTATUS\x1b[31m|\x1b[0m\x1b[H");
  SayClock("start");

  int ticks = 0;
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&p, 1, 60000);  // one minute of the program's clock
    if (ready == 0) {
      char label[32];
      std::snprintf(label, sizeof label, "tick %d", ++ticks);
      SayClock(label);
      continue;
    }
    unsigned char key = 0;
    if (read(STDIN_FILENO, &key, 1) != 1) break;
    if (key == 'q') break;
    char line[32];
    std::snprintf(line, sizeof line, "\x1b[5;1Hkey=%02x", key);
    Say(line);
  }
  if (!leave_raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
