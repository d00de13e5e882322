// vorlan-web's page in a real browser: bulletins written by the door's own
// code, rendered by the built tool, loaded in headless Chromium, and read
// back as the browser lays them out (text, colours, the character grid).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bulletins/top_ten.h"
#include "bulletins/winners_bulletin.h"
#include "bulletins/your_games.h"
#include "data/game_record.h"
#include "headless_browser.h"
#include "league/league_top_ten.h"
#include "platform/console.h"
#include "platform/record_file.h"
#include "support/record_bytes.h"
#include "support/results_fixture.h"
#include "tools/league_page.h"

namespace vorlan::testing {
namespace {

// A name that is markup if the page fails to escape it; cut to 16 characters
// in the top ten and the winners' circle, to 18 on the scoreboard.
const std::string kMarkupName = "<B>BOB</B> & 'CO'<I>";

// The PC's sixteen colours as the browser reports them, in the order of the
// one-digit codes the page script gives: 0-7 as ESC[30m-ESC[37m, 8-f bright.
const char kPalette[] =
    "['rgb(0, 0, 0)','rgb(170, 0, 0)','rgb(0, 170, 0)','rgb(170, 85, 0)','rgb(0, 0, 170)',"
    "'rgb(170, 0, 170)','rgb(0, 170, 170)','rgb(170, 170, 170)','rgb(85, 85, 85)',"
    "'rgb(255, 85, 85)','rgb(85, 255, 85)','rgb(255, 255, 85)','rgb(85, 85, 255)',"
    "'rgb(255, 85, 255)','rgb(85, 255, 255)','rgb(255, 255, 255)']";

// Answers, line by line: the page's scripts and loaded resources, then for
// each section its laid-out text, one colour code per character, and
// whether every character sits in its cell of one grid (one width for all,
// letters and box characters alike, no column drifting).
const char kReadBack[] = R"JS(
(() => {
  const palette = PALETTE;
  const code = c => { const i = palette.indexOf(c); return i < 0 ? '?' : i.toString(16); };
  const out = ['scripts ' + document.scripts.length + ' resources ' +
               performance.getEntriesByType('resource').length + ' background ' +
               getComputedStyle(document.body).backgroundColor];
  const range = document.createRange();
  for (const section of document.querySelectorAll('section')) {
    out.push('section ' + section.id);
    const pre = section.querySelector('pre');
    if (!pre) { out.push('missing ' + section.querySelector('p').innerText); continue; }
    for (const line of pre.innerText.split('\n')) out.push('text ' + line);
    const cells = [[]];
    const walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
    for (let n; (n = walker.nextNode());) {
      const colour = code(getComputedStyle(n.parentElement).color);
      for (let i = 0; i < n.data.length; ++i) {
        if (n.data[i] === '\n') { cells.push([]); continue; }
        range.setStart(n, i);
        range.setEnd(n, i + 1);
        const r = range.getBoundingClientRect();
        cells[cells.length - 1].push({colour, left: r.left, width: r.width, top: r.top});
      }
    }
    for (const line of cells) out.push('colour ' + line.map(c => c.colour).join(''));
    // Each column starts where it starts on every other line, and no column
    // drifts by a quarter of a cell from the grid of the first cell's width.
    const left = pre.getBoundingClientRect().left;
    const width = cells[0][0].width;
    const columns = [];
    let grid = 'grid ok';
    cells.forEach((line, row) => line.forEach((c, col) => {
      if (columns[col] === undefined) columns[col] = c.left;
      const off = Math.abs(c.left - columns[col]) > 0.5 ||
                  Math.abs(c.left - (left + col * width)) > width / 4 ||
                  Math.abs(c.width - width) > 0.5 ||
                  row > 0 && cells[row - 1].length > 0 && c.top <= cells[row - 1][0].top;
      if (off && grid === 'grid ok') {
        grid = 'grid off at line ' + (row + 1) + ' column ' + (col + 1) + ': left ' + c.left +
               ' width ' + c.width + ', cells of ' + width + ' from ' + left;
      }
    }));
    out.push(grid);
  }
  return out.join('\n');
})()
)JS";

// Splitting at n separators gives n + 1 parts, empty ones included, so blank lines keep their
// place: "a\n\nb" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  // What follows the last separator, or the whole text when there is none.
  parts.push_back(text.substr(start));
  return parts;
}

// The lines a caller's screen shows for a bulletin: colours left out, CP437
// as Unicode.
std::vector<std::string> ShownLines(const std::string& bulletin) {
  std::vector<std::string> shown;
  for (const std::string& line : Lines(bulletin)) {
    // A new string for each line, because the conversion appends. Colours are taken out while the
    // line is still CP437 bytes; the result must be UTF-8, since that is how the browser's answer
    // is compared.
    std::string utf8;
    platform::AppendCp437AsUtf8(Visible(line), utf8);
    shown.push_back(utf8);
  }
  return shown;
}

// Colour codes: `n` characters of colour `c`, for each pair.
std::string Colours(std::initializer_list<std::pair<int, char>> runs) {
  // The runs are joined in order, so {{46, 'a'}, {6, '9'}} becomes 52 characters. A wrong length
  // fails a comparison just as a wrong colour does.
  std::string s;
  for (auto [n, c] : runs) s.append(static_cast<std::size_t>(n), c);
  return s;
}

// What the browser said about one section.
struct Shown {
  // One entry for each line of the section; text[i] and colours[i] describe the same line.
  std::vector<std::string> text;
  std::vector<std::string> colours;
  // Either "grid ok" or the script's account of the first character found out of its cell, kept
  // whole so that a failed comparison prints it.
  std::string grid;
};

// Each test first writes its data and bulletins into the fixture's directory, then calls ShowPage,
// which fills sections_, head_ and answer_ for the checks. Call ShowPage once per test: it appends
// to sections_, and its profile directory has a fixed name although Start wants one that does not
// exist yet.
class PageInBrowserTest : public ResultsTest {
 protected:
  // Skipping here keeps the test body from running, so ShowPage can count on a program to start.
  void SetUp() override {
    browser_program_ = HeadlessBrowser::Find();
    if (browser_program_.empty()) {
      GTEST_SKIP() << "Chromium not found (neither VORLAN_CHROMIUM nor chromium on PATH); "
                      "scripts/install-deps installs it";
    }
  }

  // Writes the three bulletins with the door's own code.
  void WriteBulletins() {
    // The two scores differ in length, 57 and 1234, so the colour runs checked later also show
    // that the score columns keep their width.
    data::GameRecord g;
    g.PlayerOne = "ANNA SMITH";
    g.PlayerTwo = kMarkupName;
    g.PlayerOneDate = "12/24/26";
    g.PlayerTwoDate = "12/25/26";
    g.PlayerOneScore = 57;
    g.PlayerTwoScore = 1234;
    WriteGames({g, g, g});
    WriteUsers({User("ANNA SMITH", 120, 3, {0, 2}), User(kMarkupName, 95, 1, {1})});
    bulletins::WriteTopTen(cs);
    // Opened only after WriteGames has put the records there; the scoreboard is made from this
    // file, not from the records above.
    platform::RecordFile games = platform::RecordFile::Open("vorlstat.dat", data::kGameRecordSize);
    bulletins::WriteScoreBoard(cs, games);
    // A failed ASSERT leaves only this function; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(
        bulletins::AddWinnersRow(cs, bulletins::WinnersRow("ANNA SMITH", 57, kMarkupName, 42)));
  }

  // Makes the page with vorlan-web, loads it and reads back its sections, in
  // their order.
  std::vector<std::string> ShowPage() {
    // The tool reads and writes in the working directory, while the browser below is given the
    // page under dir.path(); both must be the same place.
    const std::string command = std::string(VORLAN_WEB) + " . page.html";
    // EXPECT and ADD_FAILURE are used in this function because the ASSERT macros need a function
    // that returns void.
    EXPECT_EQ(std::system(command.c_str()), 0);

    // A local object, so the early returns below close the browser through its destructor.
    HeadlessBrowser browser;
    std::string error;
    if (!browser.Start(browser_program_, dir.path() + "/profile", dir.path() + "/browser.log",
                       error)) {
      ADD_FAILURE() << error << "\n" << dir.Read("browser.log");
      return {};
    }
    std::string expression = kReadBack;
    // The search minds case, so it passes over the lower-case "palette" before it and finds the
    // placeholder, 7 characters long. Were the placeholder renamed in the script, find would give
    // npos and replace would throw.
    expression.replace(expression.find("PALETTE"), 7, kPalette);
    std::string answer;
    // dir.path() has to be absolute: its leading slash is the third one of the file URL.
    if (!browser.Evaluate("file://" + dir.path() + "/page.html", expression, answer, error)) {
      ADD_FAILURE() << error;
      return {};
    }
    browser.Stop();

    std::vector<std::string> order;
    // Null until the first "section " line, which is how the opening line finds its way to head_.
    // The pointer stays good as sections are added, since a std::map does not move its elements.
    Shown* current = nullptr;
    for (const std::string& line : Split(answer, '\n')) {
      // rfind with position 0 tests for a prefix. Lines of the page's own text come with "text "
      // in front, so a bulletin line that reads "section x" is not taken for a new section.
      if (line.rfind("section ", 0) == 0) {
        order.push_back(line.substr(8));
        current = &sections_[order.back()];
      } else if (current == nullptr) {
        head_ = line;
      } else if (line.rfind("text ", 0) == 0) {
        // Only the prefix goes; leading blanks stay, and a bare "text " gives an empty entry, so
        // line numbers still match the bulletin's.
        current->text.push_back(line.substr(5));
      } else if (line.rfind("colour ", 0) == 0) {
        current->colours.push_back(line.substr(7));
      } else if (line.rfind("grid ", 0) == 0) {
        // A "missing" line matches no branch: its section stays in the order but with no text and
        // an empty grid, which the "grid ok" check then reports.
        current->grid = line;
      }
    }
    answer_ = answer;
    return order;
  }

  // Keyed by section id. Looking up an id the page did not have adds an empty Shown.
  std::map<std::string, Shown> sections_;
  // The browser's whole answer, printed when the order of sections is wrong.
  std::string answer_;
  std::string head_;
  std::string browser_program_;
};

TEST_F(PageInBrowserTest, ShowsTheBulletinsInTheirColoursOnOneGrid) {
  WriteBulletins();
  const std::vector<std::string> order = ShowPage();
  // No scripts and no resources means the page stands alone: it runs nothing and loads nothing
  // beyond itself.
  EXPECT_EQ(head_, "scripts 0 resources 0 background rgb(0, 0, 0)");
  EXPECT_EQ(order, (std::vector<std::string>{"topten", "scoreboard", "winners"})) << answer_;

  // Every line as a caller sees it, the markup name as plain text.
  const std::pair<const char*, const char*> files[] = {
      {"topten", "TOPTEN.BUL"}, {"scoreboard", "vorlan.sco"}, {"winners", "winners.bul"}};
  for (auto [id, file] : files) {
    const Shown& s = sections_[id];
    EXPECT_EQ(s.text, ShownLines(dir.Read(file))) << id;
    // ASSERT, because the checks further down index colours by line number.
    ASSERT_EQ(s.colours.size(), s.text.size()) << id;
    EXPECT_EQ(s.grid, "grid ok") << id;
  }
  // The 16 characters kept end at 'CO, and the blank after them stands where the full name has its
  // closing quote, so this checks the cut as well as the escaping.
  EXPECT_NE(sections_["topten"].text[4].find("<B>BOB</B> & 'CO "), std::string::npos);

  // Bold colours are the bright ones; a colour lasts into the next line.
  const Shown& top = sections_["topten"];
  EXPECT_EQ(top.colours[0], Colours({{46, 'a'}, {6, '9'}}));
  EXPECT_EQ(top.colours[1], std::string(top.text[1].size(), 'c'));
  // The first player's row, 73 characters in all; codes are palette indexes in hex, so 'e' is
  // entry 14, bright cyan, and '9' is bright red.
  EXPECT_EQ(top.colours[3], Colours({{8, 'e'},
                                     {17, '9'},
                                     {2, 'e'},
                                     {7, 'a'},
                                     {2, 'e'},
                                     {4, 'd'},
                                     {2, 'e'},
                                     {30, 'b'},
                                     {1, 'e'}}));
  const Shown& score = sections_["scoreboard"];
  // Both players have the same three fields of 19, 6 and 11 characters, each followed by a
  // one-character 'e' separator: 1 + 2 * 39 = 79.
  EXPECT_EQ(score.colours[3], Colours({{1, 'e'},
                                       {19, '9'},
                                       {1, 'e'},
                                       {6, 'd'},
                                       {1, 'e'},
                                       {11, 'b'},
                                       {1, 'e'},
                                       {19, '9'},
                                       {1, 'e'},
                                       {6, 'd'},
                                       {1, 'e'},
                                       {11, 'b'},
                                       {1, 'e'}}));
  const Shown& winners = sections_["winners"];
  EXPECT_EQ(winners.colours[3], Colours({{13, 'e'},
                                         {17, '9'},
                                         {3, 'e'},
                                         {4, 'd'},
                                         {3, 'e'},
                                         {17, 'a'},
                                         {3, 'e'},
                                         {4, 'b'},
                                         {2, 'e'}}));
}

// The board's own three bulletins are written first, from the first set of games. The records are
// then replaced, so the league's games come from a different vorlstat.dat than the scoreboard did.
TEST_F(PageInBrowserTest, OnABoardOfALeagueShowsTheLeagueInTheSameLook) {
  WriteBulletins();
  dir.Write("league.cfg",
            "name = Dragon's Lair\nboard = LAIR\nhub = HUB\n"
            "key = 00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n"
            "inbound = in\noutbound = out\n");
  ASSERT_EQ(::chmod("league.cfg", 0600), 0);
  // Names from other boards are whatever those boards let their callers type.
  league::WriteLeagueTopTen(
      {{"<SCRIPT>X</SCRIPT>", "EVIL", 300, 4}, {"ANNA SMITH", "LAIR", 120, 3}});
  data::GameRecord local;
  local.PlayerOne = "ANNA SMITH";
  local.PlayerTwo = "BOB";
  // Copied once the shared fields are set; the "@EVIL" in the second name then sets this game
  // apart from the local one.
  data::GameRecord league = local;
  league.PlayerTwo = "<B>EVE</B> & 'CO'@EVIL";
  league.PlayerTwoScore = 1234;
  WriteGames({local, league});

  const std::vector<std::string> order = ShowPage();
  EXPECT_EQ(head_, "scripts 0 resources 0 background rgb(0, 0, 0)");
  EXPECT_EQ(order, (std::vector<std::string>{"topten", "scoreboard", "winners", "league-topten",
                                             "league-games"}))
      << answer_;
  // The league's games have no bulletin file to read, so the expected text is made from the
  // records by the tool's own function.
  const std::pair<const char*, std::string> shown[] = {
      {"league-topten", dir.Read("LEAGTOP.BUL")},
      {"league-games", tools::LeagueGamesText(dir.Read("vorlstat.dat"), "LAIR")}};
  for (const auto& [id, bulletin] : shown) {
    const Shown& s = sections_[id];
    EXPECT_EQ(s.text, ShownLines(bulletin)) << id;
    ASSERT_EQ(s.colours.size(), s.text.size()) << id;
    EXPECT_EQ(s.grid, "grid ok") << id;
  }
  // The name gives way and the board stays whole: 11 characters of the name and 5 of "@EVIL" make
  // 16.
  EXPECT_NE(sections_["league-topten"].text[3].find("<SCRIPT>X</@EVIL"), std::string::npos);
  const Shown& games = sections_["league-games"];
  ASSERT_EQ(games.text.size(), 6u);
  EXPECT_NE(games.text[3].find("*ANNA SMITH@LAIR"), std::string::npos);
  EXPECT_NE(games.text[3].find("*<B>EVE</B> & '@EVIL"), std::string::npos);
  // After 8 leading characters each side takes 35: the star in 'b', 20 for name and board, then
  // fields of 5 and 4 with their gaps, 78 in all.
  EXPECT_EQ(games.colours[3], Colours({{3, 'e'},
                                       {4, 'c'},
                                       {1, 'e'},
                                       {1, 'b'},
                                       {20, '9'},
                                       {2, 'e'},
                                       {5, 'a'},
                                       {2, 'e'},
                                       {4, 'd'},
                                       {1, 'e'},
                                       {1, 'b'},
                                       {20, '9'},
                                       {2, 'e'},
                                       {5, 'a'},
                                       {2, 'e'},
                                       {4, 'd'},
                                       {1, 'e'}}));
}

}  // namespace
}  // namespace vorlan::testing
