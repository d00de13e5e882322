// Reviewing the proposed words.
#include "tools/word_review.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <istream>
#include <ostream>
#include <set>
#include <thread>

#include "data/record_chunks.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "strings/letter_case.h"
#include "tools/text_file.h"
#include "tools/word_list.h"

namespace vorlan::tools {

namespace {

// A door holds newword.dat locked only while it appends; a few seconds of
// retries outlast any such append.
constexpr int kLockAttempts = 20;
// A wait follows each refusal, so 20 attempts at 250 ms give up after about 5 seconds.
constexpr auto kLockRetry = std::chrono::milliseconds(250);

// The text before the first '|', as a view into `line`. It is empty for a blank line, a comment or
// a line without a bar, which InsertEntries takes as "nothing to insert before here".
std::string_view WordOfLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return {};
  std::size_t bar = line.find('|');
  return bar == std::string_view::npos ? std::string_view{} : line.substr(0, bar);
}

std::vector<data::DictionaryEntry> ReadRecords(platform::RecordFile& file) {
  std::vector<data::DictionaryEntry> entries;
  data::ForEachRecord(file, file.RecordCount(), [&](int32_t, const uint8_t* bytes) {
    entries.push_back(data::DecodeDictionaryEntry(bytes));
    return true;
  });
  return entries;
}

// Reads one line of answer. A blank line and the end of input both give an empty text; only
// `ended`, which is set here but never cleared, tells them apart.
std::string Ask(std::istream& in, std::ostream& out, const std::string& question, bool& ended) {
  out << question << std::flush;
  std::string answer;
  if (!std::getline(in, answer)) {
    ended = true;
    return {};
  }
  // Input with CR LF ends leaves the CR behind, and a blank answer would then count as new text in
  // the Edit questions.
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

// Why the entry cannot go into the source as it stands, or an empty text.
std::string Refusal(const data::DictionaryEntry& e, const std::set<std::string>& known) {
  if (std::string why = CheckWord(e.Word); !why.empty()) return why;
  if (std::string why = CheckDefinition(e.Definition); !why.empty()) return why;
  if (known.count(e.Word) != 0) return "the word " + e.Word + " is already in the word list";
  return {};
}

}  // namespace

std::string InsertEntries(std::string_view source, std::vector<data::DictionaryEntry> added) {
  SortWordList(added);
  // One CR LF anywhere in the source selects it for each added line; a source without any, the
  // empty one included, gets LF.
  const std::string end = source.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::string result;
  std::size_t next = 0;  // the next entry of `added` to place
  auto place_before = [&](std::string_view word) {
    // An empty `word` places all that is left. The comparison is strict, so an added word equal to
    // one in the source goes somewhere after that line.
    while (next < added.size() && (word.empty() || added[next].Word < word)) {
      result += added[next].Word + "|" + added[next].Definition + end;
      ++next;
    }
  };
  while (!source.empty()) {
    std::size_t nl = source.find('\n');
    // The line keeps its own line end, so existing text is copied byte for byte. It cannot be
    // empty while `source` is not, which makes the calls of back() below valid.
    std::string_view line = source.substr(0, nl == std::string_view::npos ? source.size() : nl + 1);
    source.remove_prefix(line.size());
    std::string_view word = WordOfLine(line.substr(0, line.size() - (line.back() == '\n')));
    if (!word.empty()) place_before(word);
    result += line;
    // Without this, a word placed at the end would run on from the last definition: "WOLF|a wild
    // dogZEBRA|striped".
    if (source.empty() && line.back() != '\n') result += end;  // the last line had no end
  }
  // What sorts before no entry line goes at the end; with an empty source that is all of `added`.
  place_before({});
  return result;
}

bool RemoveDecided(const std::string& path, const std::vector<data::DictionaryEntry>& decided,
                   std::string& error) {
  // With no decisions the file is neither opened nor locked.
  if (decided.empty()) return true;
  try {
    platform::RecordFile file = platform::RecordFile::Open(path, data::kDictionaryEntrySize);
    // Every door locks from byte 0, so this range overlaps any door's lock.
    const int32_t range =
        std::max<int32_t>(file.RecordCount(), 1) * static_cast<int32_t>(data::kDictionaryEntrySize);
    platform::LockResult answer = platform::LockResult::Refused;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
      // Only Refused is tried again. The range covers at least one record, so the lock has a
      // length even when the file is empty.
      answer = platform::LockRegion(file.Handle(), 0, range);
      if (answer != platform::LockResult::Refused) break;
      std::this_thread::sleep_for(kLockRetry);
    }
    if (answer == platform::LockResult::Refused) {
      error = path + " stays locked by a door; try again later";
      return false;
    }
    // The first copy of each decided entry goes; the rest are written back
    // encoded afresh, so whatever lies past the end of a text is cleared.
    std::vector<data::DictionaryEntry> pending = decided;
    // Returning false drops the record, true keeps it. Each decision is used up by its first
    // match: with one ZEBRA decided and two equal ones on file, the second stays.
    data::CompactRecords(file, 0, file.RecordCount(), [&](int32_t, uint8_t* bytes) {
      data::DictionaryEntry e = data::DecodeDictionaryEntry(bytes);
      auto it = std::find(pending.begin(), pending.end(), e);
      if (it != pending.end()) {
        pending.erase(it);
        return false;
      }
      EncodeDictionaryEntryAt(e, bytes);
      return true;
    });
    if (answer == platform::LockResult::Granted) platform::UnlockRegion(file.Handle(), 0, range);
    file.Close();
  } catch (const platform::ProgramEnd& end) {
    error = end.Message.empty() ? "cannot rewrite " + path : end.Message;
    return false;
  }
  return true;
}

// Works in a fixed order: check the source, read the proposals, ask about each, and only then
// write. No lock is held while questions are asked, so doors can go on appending. The source is
// written before newword.dat is cut down, so a failure between the two leaves accepted words in
// both files rather than in neither.
int ReviewNewWords(const std::string& newword_path, const std::string& source_path,
                   std::istream& in, std::ostream& out, std::ostream& err) {
  std::string source;
  std::string why;
  if (!ReadWholeFile(source_path, source, why)) {
    err << "vorlwords: cannot read " << source_path << ": " << why << "\n";
    return 1;
  }
  WordList list = ParseWordList(source);
  // A line with a problem yields no entry, so its word would be missing from `known` and the check
  // for duplicates would be incomplete.
  if (!list.Problems.empty()) {
    for (const WordListProblem& p : list.Problems) {
      err << source_path << ":" << p.Line << ": " << p.Reason << "\n";
    }
    err << "vorlwords: correct " << source_path << " before adding words to it\n";
    return 1;
  }
  std::set<std::string> known;
  for (const data::DictionaryEntry& e : list.Entries) known.insert(e.Word);

  std::vector<data::DictionaryEntry> proposed;
  try {
    if (!platform::FileExists(newword_path)) {
      out << "vorlwords: " << newword_path << " does not exist: no words to review\n";
      return 0;
    }
    platform::RecordFile file =
        platform::RecordFile::Open(newword_path, data::kDictionaryEntrySize);
    proposed = ReadRecords(file);
  } catch (const platform::ProgramEnd& end) {
    err << "vorlwords: " << (end.Message.empty() ? "cannot read " + newword_path : end.Message)
        << "\n";
    return 1;
  }
  if (proposed.empty()) {
    out << "vorlwords: no words to review in " << newword_path << "\n";
    return 0;
  }

  std::vector<data::DictionaryEntry> accepted;
  std::vector<data::DictionaryEntry> decided;  // as they stand in newword.dat
  bool ended = false;
  for (std::size_t i = 0; i < proposed.size() && !ended; ++i) {
    // Edits change this copy; proposed[i] keeps the record as it was read.
    data::DictionaryEntry entry = proposed[i];
    // Each turn shows and checks the entry again, so an edit is judged in its new form. An edit, a
    // refused accept or an unknown answer leads to another turn.
    for (bool done = false; !done && !ended;) {
      out << "\nWord " << i + 1 << " of " << proposed.size() << ": " << entry.Word << "\n"
          << "Definition: " << entry.Definition << "\n";
      std::string refusal = Refusal(entry, known);
      if (!refusal.empty()) out << "Cannot be accepted as it is: " << refusal << "\n";
      if (std::string warning = DefinitionWarning(entry.Word, entry.Definition); !warning.empty()) {
        out << "Note: " << warning << "\n";
      }
      std::string answer =
          Ask(in, out, "[A]ccept, [E]dit, [R]eject, [S]kip (decide later) or [Q]uit? ", ended);
      // Only the first letter counts, in either case, so "accept" works as A; a blank line becomes
      // a space and gets the reminder.
      char choice = answer.empty() ? ' ' : strings::UpperChar(answer[0]);
      switch (choice) {
        case 'A':
          // A refusal blocks acceptance, while a warning is only shown.
          if (!refusal.empty()) {
            out << "Edit or reject it: " << refusal << "\n";
            break;
          }
          accepted.push_back(entry);
          // A second proposal of the same word later in this run is then refused like one already
          // in the source.
          known.insert(entry.Word);
          // RemoveDecided compares whole entries, so it needs the stored form: after KAT is edited
          // to CAT, the file still holds KAT.
          decided.push_back(proposed[i]);
          done = true;
          break;
        case 'E': {
          std::string word = Ask(in, out, "Word [" + entry.Word + "]: ", ended);
          if (!word.empty()) {
            // CheckWord turns down lower-case letters, so a typed word is raised first.
            strings::UpperString(word);
            entry.Word = word;
          }
          std::string definition = Ask(in, out, "Definition [" + entry.Definition + "]: ", ended);
          if (!definition.empty()) entry.Definition = definition;
          break;
        }
        case 'R':
          decided.push_back(proposed[i]);
          done = true;
          break;
        // Nothing goes into `decided`, so the record stays in the file for another review.
        case 'S':
          done = true;
          break;
        // Quitting, like the end of input, keeps the decisions made so far; they are still written
        // below.
        case 'Q':
          ended = true;
          break;
        default:
          out << "Answer A, E, R, S or Q.\n";
          break;
      }
    }
  }

  if (!accepted.empty() && !ReplaceWholeFile(source_path, InsertEntries(source, accepted), why)) {
    err << "vorlwords: cannot write " << source_path << ": " << why
        << "; newword.dat is left as it was\n";
    return 1;
  }
  std::string error;
  if (!RemoveDecided(newword_path, decided, error)) {
    err << "vorlwords: " << error << "\n";
    return 1;
  }
  // Accepted words are in `decided` too, so the rejected ones are the difference: 5 proposed, 4
  // decided and 2 accepted give 2 rejected and 1 left. Words appended during the review are not
  // counted.
  out << "\n"
      << accepted.size() << " accepted into " << source_path << ", "
      << decided.size() - accepted.size() << " rejected, " << proposed.size() - decided.size()
      << " left in " << newword_path << ".\n";
  if (!accepted.empty()) {
    out << "Rebuild the dictionary to use them: vorlwords build " << source_path << " vorlan.wrd\n";
  }
  return 0;
}

}  // namespace vorlan::tools
