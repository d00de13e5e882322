// Whole-file reads and replacements for the dictionary tool.
#include "tools/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/whole_file.h"

namespace vorlan::tools {

namespace {

// Reads, replaces and compares files by path. A failed read or replacement goes through Fail,
// which puts an errno value into words and answers false, so callers need only print the reason.
bool Fail(std::string& why, int err) {
  why = std::strerror(err);
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Fail(why, EISDIR);
  // Cleared so that an older error is not reported; EIO stands in when the stream sets none.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(why, errno != 0 ? errno : EIO);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(why, errno != 0 ? errno : EIO);
  return true;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& why) {
  return platform::WriteFileWhole(path, bytes) || Fail(why, errno);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // An error counts as not the same, so an output file yet to be made passes.
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace vorlan::tools
