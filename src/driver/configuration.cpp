// Reading the command line, vorlan.cfg and the drop file it names.
#include "driver/configuration.h"

#include <algorithm>
#include <string>

#include "data/file_access.h"
#include "doorkit/drop_files.h"
#include "doorkit/output.h"
#include "platform/program_end.h"

namespace vorlan {

namespace {

constexpr std::size_t kLineCapacity = 255;

bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// Configuration messages go to the local screen only: the port is not open yet.
void LocalMessage(CallState& cs, const std::string& text) { SendLine(cs.Door, false, true, true, text); }

[[noreturn]] void BadLine(CallState& cs, int line) {
  LocalMessage(cs, "Check line " + std::to_string(line) + " of vorlan.CFG file. Incorrect format!");
  platform::EndProgram(0);
}

// Opens a text file and, with locking on, locks its whole length.
int32_t OpenLocked(CallState& cs, platform::TextReader& file, const std::string& path) {
  file.Open(path);
  int32_t length = TextFileSize(file);
  if (cs.LockingOn && length > 0) {
    WaitForFileAccess(cs.Door, file.Handle(), 0, length, cs.Fossil(), cs.Local());
  }
  return length;
}

void Unlock(CallState& cs, platform::TextReader& file, int32_t length) {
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

}  // namespace

int32_t TextFileSize(platform::TextReader& file) { return file.Size(); }

std::optional<uint32_t> ParseSettingNumber(const std::string& text, int bits) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i >= text.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * (hex ? 16u : 10u) + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFull) return std::nullopt;  // beyond a 32-bit number
  }
  uint64_t stored = negative ? (~value + 1) : value;
  uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : ((1ull << bits) - 1);
  return static_cast<uint32_t>(stored & mask);
}

void ReadConfiguration(CallState& cs, const std::vector<std::string>& words) {
  std::string cfg = platform::FindFile("vorlan.cfg");
  cs.NodeSuffix.clear();
  cs.SetupRan = false;

  for (std::string word : words) {
    UpperString(word);
    if (word == "SETUP") {
      // The setup utility is not part of this build; the call is local.
      cs.SetupRan = true;
    } else if (Contains(word, ".CFG")) {
      cfg = platform::FindFile(word);
    } else if (Contains(word, "FOSSIL")) {
      cs.FossilWord = word;
    } else if (Contains(word, "NODE")) {
      if (std::string suffix = NodeSuffixOf(word); !suffix.empty()) cs.NodeSuffix = suffix;
      cs.LockingOn = true;
    }
  }

  if (cfg.empty()) {
    LocalMessage(cs, ".CFG File not found!");
    cs.Door.Clock.Delay(1000);
    platform::EndProgram(0);
  }

  platform::TextReader config;
  int32_t config_length = OpenLocked(cs, config, cfg);
  std::string line1 = ReadSettingLine(config);
  UpperString(line1);
  cs.Settings.DoorFileLine = line1;
  if (!Contains(line1, "DORINFO1.DEF") && cs.NodeSuffix.empty()) cs.NodeSuffix = ".BBS";

  std::string door_path = platform::ResolvePath(DoorFilePath(line1, cs.NodeSuffix));
  if (door_path.empty() || !platform::FileExists(door_path)) door_path.clear();

  platform::TextReader drop;
  int32_t drop_length = 0;
  std::string upper_path = DoorFilePath(line1, cs.NodeSuffix);
  if (!door_path.empty() && Contains(upper_path, "CURRUSER")) {
    drop_length = OpenLocked(cs, drop, door_path);
    ReadCurrUser(cs.Door.Info, drop);
  } else if (!door_path.empty() && Contains(line1, "DORINFO1.DEF")) {
    drop_length = OpenLocked(cs, drop, door_path);
    ReadDorInfo(cs.Door.Info, drop);
  } else {
    // Also a file that exists but is no drop file the door knows.
    LocalMessage(cs, "Door file not found. Check your vorlan.CFG file");
    config.Close();
    platform::EndProgram(0);
  }

  std::string line = ReadSettingLine(config);
  auto number = ParseSettingNumber(line, 8);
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
    number = ParseSettingNumber(line, 8);
    if (!number) BadLine(cs, 3 + i);
    *bytes[i] = static_cast<uint8_t>(*number);
  }
  line = ReadSettingLine(config);
  if (line.empty()) {
    cs.Settings.IdleMinutes = 3;
  } else {
    number = ParseSettingNumber(line, 16);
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

}  // namespace vorlan
