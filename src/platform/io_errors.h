// Run-time errors from failed system calls, for the platform's file code.
#pragma once

#include <cerrno>
#include <string>

#include "platform/program_end.h"

namespace vorlan::platform {

// Ends the program with the DOS error nearest to errno (`fallback` when none is).
[[noreturn]] inline void FailFromErrno(int fallback, const std::string& path) {
  RunTimeError(DosErrorFromErrno(errno, fallback), path);
}

// The run-time error for a file that could not be created: a missing
// directory is "path not found", as under DOS.
[[noreturn]] inline void FailToCreate(const std::string& path) {
  RunTimeError(errno == ENOENT ? kPathNotFound : DosErrorFromErrno(errno, kAccessDenied), path);
}

}  // namespace vorlan::platform
