// Whole-file reads and replacements for the dictionary tool.
#include "tools/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vorlan::tools {

namespace {

bool Fail(std::string& why, int err) {
  why = std::strerror(err);
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Fail(why, EISDIR);
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(why, errno != 0 ? errno : EIO);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(why, errno != 0 ? errno : EIO);
  return true;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& why) {
  const std::string temp = path + ".new";
  {
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(why, errno != 0 ? errno : EIO);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      const int err = errno != 0 ? errno : EIO;
      std::remove(temp.c_str());
      return Fail(why, err);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    why = ec.message();
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace vorlan::tools
