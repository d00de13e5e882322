// End-of-program handling: the exception that carries the exit code, the
// handlers, and the termination signals.
#include "platform/program_end.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace vorlan::platform {

namespace {

std::vector<std::function<void()>>& Handlers() {
  static std::vector<std::function<void()>> handlers;
  return handlers;
}

// The signal that asked for the end, or 0.
volatile std::sig_atomic_t g_end_requested = 0;

extern "C" void OnTerminationSignal(int sig) {
  g_end_requested = sig;
}

const char* DosErrorName(int code) {
  switch (code) {
    case kFileNotFound:
      return "File not found";
    case kPathNotFound:
      return "Path not found";
    case 4:
      return "Too many open files";
    case kAccessDenied:
      return "File access denied";
    case kDiskReadError:
      return "Disk read error";
    case kDiskWriteError:
      return "Disk write error";
    case kFileNotOpen:
      return "File not open";
    case kInvalidNumericFormat:
      return "Invalid numeric format";
    default:
      return "I/O error";
  }
}

std::string SignalName(int sig) {
  switch (sig) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGUSR1:
      return "SIGUSR1";
    case SIGUSR2:
      return "SIGUSR2";
    case SIGALRM:
      return "SIGALRM";
    default:
      return "signal " + std::to_string(sig);
  }
}

}  // namespace

void EndProgram(int code) {
  throw ProgramEnd{code, {}, EndReason::Ended, {}};
}

void EndProgram(EndReason reason, std::string detail) {
  throw ProgramEnd{0, {}, reason, std::move(detail)};
}

void RunTimeError(int code, std::string_view file) {
  std::string msg = "Runtime error " + std::to_string(code) + ": " + DosErrorName(code);
  if (!file.empty()) msg += " (" + std::string(file) + ")";
  throw ProgramEnd{code, msg, EndReason::RunTimeError, std::string(file)};
}

int DosErrorFromErrno(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kFileNotOpen;
    default:
      return fallback;
  }
}

void AtProgramEnd(std::function<void()> handler) {
  Handlers().push_back(std::move(handler));
}

void RunProgramEndHandlers() {
  auto& handlers = Handlers();
  while (!handlers.empty()) {
    auto h = std::move(handlers.back());
    handlers.pop_back();
    h();
  }
}

void InstallSignalHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnTerminationSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked wait returns and sees the request
  // Every signal whose default would end the program without a word ends the
  // call in order instead, so the terminal is always put back.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    sigaction(sig, &sa, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit reached is a failed write (a disk write error, the
  // record taken off again), not the silent end of the program mid-record.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool EndRequested() {
  return g_end_requested != 0;
}

void CheckEndRequested() {
  const int sig = g_end_requested;
  if (sig == 0) return;
  // The terminal or the line hanging up is a lost carrier to the door.
  if (sig == SIGHUP) EndProgram(EndReason::CarrierLost);
  EndProgram(EndReason::Signal, SignalName(sig));
}

}  // namespace vorlan::platform
