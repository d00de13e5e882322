/*
 * Runs the journal and the notices against real files in a temporary directory, and the league
 * state through its bytes alone. The journal test follows one file through two appends, a refused
 * and a full clear, a torn tail and a third append, so each step depends on the one before. The
 * notices share the journal's lock, which the second test makes impossible to open.
 */
#include "league/league_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "league/league_state.h"
#include "support/fakes.h"

namespace vorlan::league {
namespace {

data::GameRecord Game(const std::string& word) {
  data::GameRecord g;
  g.PlayerOne = "ANN LEE";
  g.PlayerOneWords = 1;
  g.WordForTwo = {word, ""};
  return g;
}

TEST(LeagueJournal, EntriesAreNumberedOnAcrossClearsAndATornTailIsCutOff) {
  testing::TempDir dir;
  AppendJournal(NoteKind::Start, nullptr, Game("ZEBRA"));
  const data::GameRecord zebra = Game("ZEBRA");
  AppendJournal(NoteKind::Turn, &zebra, Game("HORSE"));
  {
    JournalLock journal;
    const auto entries = journal.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Seq, 1u);
    EXPECT_EQ(entries[1].Kind, NoteKind::Turn);
    EXPECT_EQ(entries[1].Before, zebra);
    EXPECT_EQ(entries[1].After.WordForTwo.Word, "HORSE");
    journal.Clear(1);  // entry 2 was not taken yet: both stay
    ASSERT_EQ(journal.Entries().size(), 2u);
    journal.Clear(2);
    EXPECT_TRUE(journal.Entries().empty());
  }
  // A door killed in the middle of an entry leaves part of one.
  dir.Write(kJournalFileName, dir.Read(kJournalFileName) + std::string(100, 'x'));
  // The file is now a header and 100 stray bytes. The append cuts those off and takes number 3
  // from the header, since 1 and 2 were used before the clear.
  AppendJournal(NoteKind::End, &zebra, Game(""));
  JournalLock journal;
  const auto entries = journal.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Seq, 3u) << "numbers go on after a clear, never reused";
  EXPECT_EQ(entries[0].Kind, NoteKind::End);
}

TEST(LeagueJournal, NoticesAreTakenOncePerCaller) {
  testing::TempDir dir;
  AddNotice("BOB SMITH", "CAL WU@C got ANN LEE@A's game first; your points stay yours.");
  AddNotice("BOB SMITH", "CAL WU@C got ANN LEE@A's game first; your points stay yours.");
  AddNotice("DOT KAY", "another");
  EXPECT_EQ(TakeNotices("BOB SMITH").size(), 1u);
  EXPECT_TRUE(TakeNotices("BOB SMITH").empty());
  EXPECT_EQ(TakeNotices("DOT KAY"), std::vector<std::string>{"another"});

  // Without the journal's lock nothing is changed: the notice waits for a later call.
  AddNotice("DOT KAY", "later");
  // A directory under the journal's name cannot be opened for writing, so both calls fail to get
  // the lock: adding throws, taking answers nothing.
  std::filesystem::remove(kJournalFileName);
  std::filesystem::create_directory(kJournalFileName);
  EXPECT_THROW(AddNotice("BOB SMITH", "more"), std::runtime_error);
  EXPECT_TRUE(TakeNotices("DOT KAY").empty());
  EXPECT_EQ(dir.Read("league.not"), "DOT KAY\tlater\n");
}

TEST(LeagueState, RoundTripsAndRefusesAnythingElse) {
  LeagueState s;
  s.NextOriginSeq = 9;
  s.JournalThrough = 4;
  Link& hub = s.LinkTo("HUB");
  hub.Name = "The Hub";
  hub.InThrough = 3;
  hub.Outbox.push_back({5, 1766400000, "message bytes"});
  hub.Held[7] = "later";
  LeagueGame g;
  g.Id.Home = "A";
  g.Id.Serial = 1;
  g.Id.OneBoard = "A";
  g.Id.TurnsPerGame = 5;
  g.Id.Game = Game("ZEBRA");
  g.Local = Game("ZEBRA");
  s.Games.push_back(g);
  const std::string bytes = EncodeState(s);
  const auto back = DecodeState(bytes);
  ASSERT_TRUE(back);
  // Comparing the encoded bytes covers every stored field at once, without an equality operator
  // for the state.
  EXPECT_EQ(EncodeState(*back), bytes);
  EXPECT_EQ(back->Links[0].Held.at(7), "later");
  // One byte short, one byte too many, and the magic with nothing behind it must each be refused.
  EXPECT_FALSE(DecodeState(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(DecodeState(bytes + "x"));
  EXPECT_FALSE(DecodeState("VLST"));
}

}  // namespace
}  // namespace vorlan::league
