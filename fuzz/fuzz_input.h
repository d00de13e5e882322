// Helpers shared by the fuzz targets: a fuzz input turned into a file the
// door's text reader can open, and the way out of a run that the door itself
// ends on bad input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::fuzz {

// One anonymous in-memory file, rewritten for every input; Path() opens a
// fresh description of it, starting at the beginning.
class MemoryFile {
 public:
  MemoryFile();
  void Set(std::string_view bytes);
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Stops the run with a report when a property of the door does not hold.
[[noreturn]] void Broken(const char* what);
inline void Check(bool holds, const char* what) {
  if (!holds) Broken(what);
}

inline std::string_view AsText(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vorlan::fuzz
