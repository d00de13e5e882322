// The single way out of the program.
//
// Every orderly end (quit, time used up, idle limit, the sysop's F1, a lock
// that is never granted, a configuration error) and every run-time I/O error
// throws ProgramEnd. The entry point catches it, runs the end-of-program
// handlers (restore the terminal, give the serial line back) and returns the
// exit code, so the handlers run on every path and tests can observe the end.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/end_reason.h"

namespace vorlan::platform {

struct ProgramEnd {
  int Code = 0;
  std::string Message;  // the run-time error's line; empty for orderly ends
  EndReason Reason = EndReason::Ended;
  std::string Detail;  // what the reason names: minutes, a file, a signal
};

// Ends the call in an orderly way (exit code 0 unless given).
[[noreturn]] void EndProgram(int code = 0);
// Ends the call in an orderly way (exit code 0), saying why.
[[noreturn]] void EndProgram(EndReason reason, std::string detail = {});

// Ends the program with a DOS run-time error number as exit code and a
// one-line message naming the error and the file.
[[noreturn]] void RunTimeError(int code, std::string_view file);

// DOS run-time error numbers used by the door.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kInvalidNumericFormat = 106;

// Maps the errno of a failed system call to the nearest DOS error number;
// `fallback` is used for anything without a closer match.
int DosErrorFromErrno(int err, int fallback);

// Handlers run once, newest first, by RunProgramEndHandlers. Safe to call twice.
void AtProgramEnd(std::function<void()> handler);
void RunProgramEndHandlers();

// SIGTERM, SIGHUP, SIGINT (and the other signals that would end the program
// silently: SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM) end the call as an orderly
// end: the handler only records the request; waits and writes notice it and
// end the program. A fault (SIGSEGV and its kin) puts the terminal back
// before the program dies. SIGPIPE and SIGXFSZ are ignored: the write that
// raised them fails and is handled like any failed write.
void InstallSignalHandlers();
bool EndRequested();
// Ends the program (code 0) when a signal asked for it.
void CheckEndRequested();

}  // namespace vorlan::platform
