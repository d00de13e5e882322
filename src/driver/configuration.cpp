// Reading the command line, vorlan.cfg and the drop file it names.
#include "driver/configuration.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/file_access.h"
#include "doorkit/door_context.h"
#include "doorkit/door_sys.h"
#include "doorkit/drop_files.h"
#include "doorkit/drop_kind.h"
#include "driver/today.h"
#include "platform/program_end.h"
#include "setup/setup_menus.h"
#include "strings/letter_case.h"
#include "strings/numbers.h"

namespace vorlan::driver {

namespace {

constexpr std::size_t kLineCapacity = 255;

bool Contains(const std::string& s, const char* what) {
  return s.find(what) != std::string::npos;
}

// Configuration messages go to the local screen only: the port is not open yet.
void LocalMessage(call::CallState& cs, const std::string& text) {
  cs.Door.Line.LocalScreen().SendLine(text);
}

[[noreturn]] void BadLine(call::CallState& cs, int line) {
  const std::string text =
      "Check line " + std::to_string(line) + " of vorlan.CFG file. Incorrect format!";
  LocalMessage(cs, text);
  platform::EndProgram(platform::EndReason::ConfigurationError, text);
}

// Opens a text file and, with locking on, locks its whole length. A file
// that cannot be read as one (a FIFO, a device, far too big) ends the door
// with what is wrong with it, before anything waits on it.
int32_t OpenLocked(call::CallState& cs, platform::TextReader& file, const std::string& path) {
  if (const std::string trouble = platform::TextFileTrouble(path); !trouble.empty()) {
    LocalMessage(cs, trouble);
    platform::EndProgram(platform::EndReason::ConfigurationError, trouble);
  }
  file.Open(path);
  int32_t length = TextFileSize(file);
  if (cs.LockingOn && length > 0) {
    WaitForFileAccess(cs.Waits, file.Handle(), 0, length);
  }
  return length;
}

void Unlock(call::CallState& cs, platform::TextReader& file, int32_t length) {
  if (cs.LockingOn && length > 0) platform::UnlockRegion(file.Handle(), 0, length);
}

std::string ReadSettingLine(platform::TextReader& file) {
  if (file.Eof()) return {};
  std::string line = file.ReadLine();
  if (line.size() > kLineCapacity) line.resize(kLineCapacity);
  return line;
}

// The node suffix a node word gives: "." and the node's number (12NODE gives
// ".12"), or nothing when the word starts with no digit.
std::string NodeSuffixOf(const std::string& word) {
  std::size_t digits = 0;
  while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
  if (digits == 0) return {};
  const std::size_t first = std::min(word.find_first_not_of('0'), digits - 1);
  return "." + word.substr(first, digits - first);
}

// The highest node with a DORINFOn.DEF of its own: 1 to 9, then A (10) to Z (35).
constexpr int kLastDorInfoNode = 35;

// The drop file's path: line 1 plus the node suffix. A multi-node board
// with DORINFO1.DEF drop files writes each node's own DORINFOn.DEF beside it,
// n one character; a node past Z has none (empty path), and never another
// node's file.
std::string DoorFilePath(const std::string& line, const std::string& suffix) {
  std::size_t at = line.find("DORINFO1.DEF");
  if (at != std::string::npos && suffix.size() >= 2 && suffix[0] == '.') {
    const std::string number = suffix.substr(1);
    const int node = number.size() > 2 ? kLastDorInfoNode + 1 : std::stoi(number);
    if (node > kLastDorInfoNode) return {};
    std::string path = line;
    path[at + 7] = static_cast<char>(node < 10 ? '0' + node : 'A' + (node - 10));
    return path;
  }
  return line + suffix;
}

// A configured path as the sysop should read it: whole, from the root.
std::string TriedPath(const std::string& path) {
  std::string resolved = platform::ResolvePath(path);
  std::error_code error;
  const auto whole = std::filesystem::absolute(resolved, error);
  return error ? resolved : whole.lexically_normal().string();
}

}  // namespace

int32_t TextFileSize(platform::TextReader& file) {
  return file.Size();
}

void ReadConfiguration(call::CallState& cs, const std::vector<std::string>& words) {
  // The file is looked for once the words are read, so that a file the
  // setup utility has just written is found.
  std::string cfg_name = "vorlan.cfg";
  cs.NodeSuffix.clear();
  cs.SetupRan = false;

  for (std::string word : words) {
    strings::UpperString(word);
    if (word == "SETUP") {
      setup::RunSetupUtility(cs.Door.Console, cs.Door.Clock);
      cs.SetupRan = true;
      // The sysop's time in the utility is not the call's: its clock and
      // date start when the door goes on.
      StartCallClock(cs);
    } else if (Contains(word, ".CFG")) {
      cfg_name = word;
    } else if (Contains(word, "FOSSIL")) {
      cs.FossilWord = word;
    } else if (Contains(word, "NODE")) {
      if (std::string suffix = NodeSuffixOf(word); !suffix.empty()) cs.NodeSuffix = suffix;
      cs.LockingOn = true;
    }
  }
  if (cs.NodeOption > 0) {
    cs.NodeSuffix = std::string(".").append(std::to_string(cs.NodeOption));
    cs.LockingOn = true;
  }

  std::string cfg = platform::FindFile(cfg_name);
  if (cfg.empty()) {
    // A board that starts the door outside its directory (in /usr/bin, say)
    // would leave the sysop guessing: name the file the door missed.
    LocalMessage(cs, ".CFG File not found!");
    LocalMessage(cs, "Looked for " + TriedPath(cfg_name));
    cs.Door.Clock.Delay(1000);
    platform::EndProgram(platform::EndReason::ConfigurationError, ".CFG File not found!");
  }

  platform::TextReader config;
  int32_t config_length = OpenLocked(cs, config, cfg);
  std::string line1 = ReadSettingLine(config);
  strings::UpperString(line1);
  cs.Settings.DoorFileLine = line1;
  // The ".BBS" of RyBBS belongs to CURRUSER and names with no kind; DORINFO1.DEF,
  // DOOR.SYS and DOOR32.SYS are full names.
  doorkit::DropKind line_kind = doorkit::KindOfLine(line1);
  if (line_kind != doorkit::DropKind::DorInfo && line_kind != doorkit::DropKind::DoorSys &&
      line_kind != doorkit::DropKind::Door32Sys && cs.NodeSuffix.empty()) {
    cs.NodeSuffix = ".BBS";
  }

  // A drop file given on the command line is this node's own: no suffix.
  const bool given = !cs.DropFileOption.empty();
  std::string named = given ? cs.DropFileOption : DoorFilePath(line1, cs.NodeSuffix);
  doorkit::DropKind kind = given ? doorkit::KindOfName(cs.DropFileOption) : line_kind;
  std::string door_path = platform::ResolvePath(named);
  if (door_path.empty() || !platform::FileExists(door_path)) door_path.clear();

  platform::TextReader drop;
  int32_t drop_length = 0;
  if (!door_path.empty() && kind != doorkit::DropKind::None) {
    drop_length = OpenLocked(cs, drop, door_path);
    ReadDropFile(kind, cs.Door.Info, drop);
    // Some boards write the time in seconds, or not at all: the board's
    // command line then gives the minutes.
    if (cs.TimeLeftOption >= 0) cs.Door.Info.TimeAllowed = static_cast<int16_t>(cs.TimeLeftOption);
  } else if (given) {
    const std::string text = door_path.empty()
                                 ? "Door file not found: " + cs.DropFileOption
                                 : "Not a drop file the door reads: " + cs.DropFileOption +
                                       " (DORINFO*.DEF, DOOR.SYS, DOOR32.SYS or CURRUSER*)";
    LocalMessage(cs, text);
    config.Close();
    platform::EndProgram(platform::EndReason::ConfigurationError, text);
  } else {
    // Also a file that exists but is no drop file the door knows. The path
    // tried, made whole, tells the sysop where the door looked.
    std::string text = "Door file not found. Check your vorlan.CFG file";
    LocalMessage(cs, text);
    if (!named.empty()) {
      LocalMessage(cs, "Looked for " + TriedPath(named));
      text += ". Looked for " + TriedPath(named);
    }
    config.Close();
    platform::EndProgram(platform::EndReason::ConfigurationError, text);
  }

  std::string line = ReadSettingLine(config);
  auto number = strings::ParseSettingNumber(line, 8);
  if (!number) BadLine(cs, 2);
  cs.Settings.TurnsPerGame = static_cast<uint8_t>(*number);

  uint8_t* bytes[] = {&cs.Settings.DaysKeepGames, &cs.Settings.DaysKeepUsers,
                      &cs.Settings.ComputerGamesPerDay, &cs.Settings.GamesPerPlayer};
  const uint8_t defaults[] = {14, 14, 99, 99};
  for (int i = 0; i < 4; ++i) {
    line = ReadSettingLine(config);
    if (line.empty()) {
      *bytes[i] = defaults[i];
      continue;
    }
    number = strings::ParseSettingNumber(line, 8);
    if (!number) BadLine(cs, 3 + i);
    *bytes[i] = static_cast<uint8_t>(*number);
  }
  line = ReadSettingLine(config);
  if (line.empty()) {
    cs.Settings.IdleMinutes = 3;
  } else {
    number = strings::ParseSettingNumber(line, 16);
    if (!number) BadLine(cs, 7);
    cs.Settings.IdleMinutes = static_cast<uint16_t>(*number);
  }
  cs.Settings.BbsName = ReadSettingLine(config);
  cs.Door.IdleMinutes = cs.Settings.IdleMinutes;

  Unlock(cs, drop, drop_length);
  Unlock(cs, config, config_length);
  drop.Close();
  config.Close();

  if (cs.SetupRan) cs.Door.Info.LocalMode = true;
}

}  // namespace vorlan::driver
