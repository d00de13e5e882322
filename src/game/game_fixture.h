// A local call in a fresh temporary directory for the game tests: a small
// dictionary, picture files that name themselves, an empty user file, and a
// way to run a part of the game until it returns or ends the program.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "call/call_state.h"
#include "data/dictionary_entry.h"
#include "platform/program_end.h"
#include "support/fakes.h"
#include "support/record_bytes.h"

namespace vorlan::testing {

inline const std::vector<std::string> kPictureFiles = {
    "noose.ans",   "head.ans",     "neck.ans",     "body.ans",     "leftleg.ans",  "rightleg.ans",
    "leftarm.ans", "rightarm.ans", "lefthand.ans", "rghthand.ans", "leftfoot.ans", "rightfot.ans"};

inline std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    cs.Door.Info.CallerName = "JOHN SMITH";
    cs.Door.Info.TimeAllowed = 60;
    cs.Door.Info.LocalMode = true;
    cs.Door.Info.AnsiCaller = true;
    cs.Door.StartHour = 10;  // the fake clock starts at 10:00
    cs.Door.IdleMinutes = 3;
    cs.Settings.IdleMinutes = 3;
    cs.Settings.TurnsPerGame = 5;
    cs.Today = {"12/22/26", 356};
    cs.CurrentUser.UserName = "JOHN SMITH";
    // Each picture draws its own name, so the output shows which was sent.
    for (const std::string& name : kPictureFiles) dir.Write(name, "[" + name + "]\r\n");
    dir.Write("vorluser.dat", "");
  }

  void WriteDictionary(const std::vector<data::DictionaryEntry>& entries,
                       const std::string& name = "vorlan.wrd") const {
    std::string bytes;
    for (const auto& e : entries) {
      auto b = EncodeDictionaryEntry(e);
      bytes.append(b.begin(), b.end());
    }
    dir.Write(name, bytes);
  }

  std::vector<data::DictionaryEntry> ReadEntries(const std::string& name) const {
    std::string bytes = dir.Read(name);
    std::vector<data::DictionaryEntry> out;
    for (std::size_t at = 0; at + data::kDictionaryEntrySize <= bytes.size();
         at += data::kDictionaryEntrySize) {
      out.push_back(
          data::DecodeDictionaryEntry(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
    }
    return out;
  }

  void Type(const std::string& keys) { t.console.Type(keys); }

  // Runs `part`; answers the exit code when it ended the program, or -1 when
  // it returned. Every key typed must have been used.
  int Run(const std::function<void()>& part) {
    int code = -1;
    try {
      part();
    } catch (const platform::ProgramEnd& end) {
      code = end.Code;
    }
    EXPECT_TRUE(t.console.keys.empty()) << t.console.keys.size() << " keys left unread";
    return code;
  }

  std::string Output() const { return t.console.output; }

  TempDir dir;
  TestDoor t;
  call::CallState cs{t.console, t.port, t.clock};
};

}  // namespace vorlan::testing
