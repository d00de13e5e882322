// The configuration reader on any vorlan.cfg, drop file and command words.
// The input is the configuration, a 0 byte, the drop file (written under the
// names of nodes 1, 2 and 12 of both kinds of board), a 0 byte, and the words
// separated by blanks. The reader either fills the settings or ends the call, and a bad
// file ends it in an orderly way or with the invalid-number error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doorkit/door_context.h"
#include "driver/configuration.h"
#include "fuzz_input.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"
#include "support/fakes.h"

using namespace vorlan;

namespace {

void WriteFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string_view Take(std::string_view& rest) {
  std::size_t zero = rest.find('\0');
  std::string_view part = rest.substr(0, zero);
  rest.remove_prefix(zero == std::string_view::npos ? rest.size() : zero + 1);
  return part;
}

std::filesystem::path own_directory;

void RemoveOwnDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(own_directory, ignored);
}

// A directory of the fuzzer's own, the current one, and the only one on PATH; removed at exit.
void EnterOwnDirectory() {
  if (!own_directory.empty()) return;
  own_directory =
      std::filesystem::temp_directory_path() / ("vorlan-fuzz-cfg-" + std::to_string(getpid()));
  std::filesystem::create_directories(own_directory);
  std::filesystem::current_path(own_directory);
  setenv("PATH", own_directory.c_str(), 1);
  std::atexit(RemoveOwnDirectory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  EnterOwnDirectory();
  std::string_view rest = fuzz::AsText(data, size);
  std::string_view cfg = Take(rest);
  std::string_view drop = Take(rest);
  std::vector<std::string> words;
  for (std::string_view w = rest; !w.empty();) {
    std::size_t blank = w.find(' ');
    std::string word(w.substr(0, blank));
    std::string upper = word;
    vorlan::strings::UpperString(upper);
    // SETUP starts the interactive setup utility, and a path could name a device that never
    // ends: neither is the configuration reader's business.
    if (!word.empty() && upper != "SETUP" && word.find('/') == std::string::npos) {
      words.push_back(word);
    }
    w.remove_prefix(blank == std::string_view::npos ? w.size() : blank + 1);
  }
  WriteFile("vorlan.cfg", cfg);
  for (const char* name :
       {"DORINFO1.DEF", "DORINFO2.DEF", "DORINFOC.DEF", "CURRUSER.BBS", "CURRUSER.12"}) {
    WriteFile(name, drop);
  }

  testing::TestDoor t;
  call::CallState cs{t.console, t.port, t.clock};
  try {
    vorlan::driver::ReadConfiguration(cs, words);
  } catch (const platform::ProgramEnd& end) {
    fuzz::Check(end.Code == 0 || end.Code == platform::kInvalidNumericFormat,
                "a bad configuration ends the call in order");
    return 0;
  }
  fuzz::Check(cs.Settings.BbsName.size() <= 255 && cs.Settings.DoorFileLine.size() <= 255,
              "settings within a line's capacity");
  fuzz::Check(cs.Door.IdleMinutes == cs.Settings.IdleMinutes,
              "the idle limit reaches the door kit");
  return 0;
}
