// Shared set-up of the door scenarios: a local installation whose configuration and drop file a
// test may change before it starts the door.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "harness.h"

namespace vorlan::e2e {

// The main menu of a caller who is in no game while no open game waits, as the door wraps it.
inline const std::string kMenuRow1 =
    "Would you like to [S]tart a new game, [P]lay against computer, [E]xamine ";
inline const std::string kMenuRow2 = "scores, get [H]elp, or [Q]uit";
constexpr int kMenuFirstRow = 8;
constexpr int kStatusRow = 24;

// The gallows pictures of the installation, the noose first.
inline const char* const kPictures[] = {
    "noose.ans",   "head.ans",     "neck.ans",     "body.ans",     "leftleg.ans",  "rightleg.ans",
    "leftarm.ans", "rightarm.ans", "lefthand.ans", "rghthand.ans", "leftfoot.ans", "rightfot.ans"};

// One record of vorlan.wrd: the word and its definition, each a length byte and a fixed field.
inline std::string WordRecord(const std::string& word, const std::string& definition) {
  std::string bytes(282, '\0');
  bytes[0] = static_cast<char>(word.size());
  bytes.replace(1, word.size(), word);
  bytes[26] = static_cast<char>(definition.size());
  bytes.replace(27, definition.size(), definition);
  return bytes;
}

// Copies the gallows pictures and writes a dictionary of one word: every computer pick is `word`.
inline void InstallGallows(Installation& inst, const std::string& word = "ZEBRA") {
  for (const char* picture : kPictures) inst.CopyShare(picture);
  inst.WriteFile("vorlan.wrd", WordRecord(word, "A striped horse"));
}

// The whole of a file as bytes; an empty string when there is no such file.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How often needle occurs in haystack, overlapping occurrences included.
inline std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

// A clock that stands still for a whole minute from the start, for screens that must not change.
inline DoorOptions StillClock() {
  DoorOptions options;
  options.fake_time = true;
  options.fake_start = "2026-12-22 10:00:00";
  options.fake_speed = "";
  return options;
}

// The clock at sixty times its speed: a minute of the door's time passes in a real second.
inline DoorOptions FastClock(std::string start = "2026-12-22 10:00:30") {
  DoorOptions options;
  options.fake_time = true;
  options.fake_start = std::move(start);
  return options;
}

// The door started with one command word (a node such as "2NODE"), its clock standing still.
inline DoorOptions Node(const std::string& word) {
  DoorOptions options = StillClock();
  options.args = {word};
  return options;
}

// The drop file of a local call by the named caller.
inline DropFile Caller(const std::string& first, const std::string& last) {
  DropFile d;
  d.first_name = first;
  d.last_name = last;
  return d;
}

class DoorTest : public ::testing::Test {
 protected:
  // Writes the configuration and the drop file as the test left them, then starts the door.
  DoorProcess& Start(DoorOptions options = {}) {
    inst.WriteConfig(config);
    inst.WriteDropFile(drop);
    return StartAsIs(std::move(options));
  }
  // Starts the door on whatever files the installation holds.
  DoorProcess& StartAsIs(DoorOptions options = {}) {
    door = std::make_unique<DoorProcess>(inst, std::move(options));
    return *door;
  }

  Installation inst;
  Config config;
  DropFile drop;
  std::unique_ptr<DoorProcess> door;  // declared after inst: ends before the directory goes
};

// The minutes the status line shows now, or -1000 when it shows no number.
inline int ShownMinutes(const DoorProcess& door) {
  try {
    return std::stoi(door.Text(kStatusRow, 33, 6));
  } catch (const std::exception&) {
    return -1000;
  }
}

// The door run as `vorlan league <command>` on board `id` ("HUB" for the hub, which adds --hub),
// its clock standing still at `start`.
inline DoorOptions LeagueRun(const std::string& command, const std::string& id,
                             const std::string& start) {
  DoorOptions options = StillClock();
  options.fake_start = start;
  options.args = {"league", command};
  if (id == "HUB") options.args.push_back("--hub");
  return options;
}

// Steps of a call that plays games, each waiting for the screen it leads to.
inline constexpr const char* kMenuPrompt = "[H]elp, or [Q]uit";

// One call on `inst` by `caller` from the menu to the quit; `play` works the menu choices.
inline void PlayCall(Installation& inst, const DropFile& caller, DoorOptions options,
                     const std::function<void(DoorProcess&)>& play) {
  inst.WriteDropFile(caller);
  DoorProcess d(inst, std::move(options));
  ASSERT_TRUE(d.WaitForText(kMenuPrompt, 10s)) << d.Screen();
  play(d);
  d.Type("Q");
  EXPECT_EQ(d.WaitForExit(), 0);
}

// The word dialog after a turn or for a new game: the computer's pick, accepted.
inline void ComputerPick(DoorProcess& d) {
  ASSERT_TRUE(d.WaitForText("[E]nter a word")) << d.Screen();
  d.Type("C");
  ASSERT_TRUE(d.WaitForText("Computer picked"));
  d.Type("Y");
}

// From the menu to the line editor that takes the word of a new game, on the sysop's screen or
// the caller's.
template <class Screen>
void OpenTheWordEditor(Screen& s) {
  ASSERT_TRUE(s.WaitForText("[Q]uit"));
  s.Type("S");
  ASSERT_TRUE(s.WaitForText("Are you sure you want to start a game?-"));
  s.Type("Y");
  ASSERT_TRUE(s.WaitForText("[E]nter a word"));
  s.Type("E");
  ASSERT_TRUE(s.WaitForText("Enter a word for oponent to guess"));
}

inline void StartGame(DoorProcess& d) {
  d.Type("S");
  ASSERT_TRUE(d.WaitForText("Are you sure you want to start a game?-"));
  d.Type("Y");
  ComputerPick(d);
  ASSERT_TRUE(d.WaitForText(kMenuPrompt));
}

// Chooses list entry 1 (after `header` shows) and guesses ZEBRA after `misses` wrong letters.
inline void PlayTurn(DoorProcess& d, char choice, const std::string& header, int misses = 0) {
  d.Type(std::string(1, choice));
  ASSERT_TRUE(d.WaitForText(header)) << d.Screen();
  d.Type("1\r");
  ASSERT_TRUE(d.WaitForText("Available letters are - "));
  d.Type(std::string("QXJ").substr(0, static_cast<std::size_t>(misses)) + "ZEBRAcc");
}

// The turn that ends the game with `winner`'s win: PlayTurn, the congratulations, back at the menu.
inline void WinningTurn(DoorProcess& d, char choice, const std::string& header,
                        const std::string& winner) {
  PlayTurn(d, choice, header);
  ASSERT_TRUE(d.WaitForText("Congradulations " + winner + " you just beat")) << d.Screen();
  d.Type("C");
  ASSERT_TRUE(d.WaitForText(kMenuPrompt));
}

// A turn that does not end the game: PlayTurn, then the next word picked, back at the menu.
inline void TakeTurn(DoorProcess& d, char choice, const std::string& header, int misses = 0) {
  PlayTurn(d, choice, header, misses);
  ComputerPick(d);
  ASSERT_TRUE(d.WaitForText(kMenuPrompt));
}

}  // namespace vorlan::e2e
