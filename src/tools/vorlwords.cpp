// vorlwords: the sysop's dictionary workbench.
//
//   vorlwords [build] SOURCE OUT.wrd     check the word list and build the dictionary
//   vorlwords review NEWWORD.DAT SOURCE  decide on the words callers proposed
//   vorlwords import-wordnet [OPTIONS] [DIR] OUT.txt
//                                        make a large word list from WordNet 3.0
//
// A build checks every entry of SOURCE first; if any is bad, each bad line is
// reported as "SOURCE:LINE: reason" and nothing is written. Entries that can
// be stored but will not show as meant are reported as warnings. The
// dictionary is sorted for the game's binary search and written beside OUT
// under a temporary name, then renamed, so a door running on another node
// never reads half a dictionary.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/text_file.h"
#include "tools/tool_options.h"
#include "tools/word_list.h"
#include "tools/word_review.h"
#include "tools/wordnet_import.h"

namespace {

// Turns the command line into one of three jobs and their outcome into an exit code: 2 with the
// usage text for a wrong call, 1 for a job that failed, 0 for success. main picks the job and
// hands over the remaining arguments. Build passes the source through parsing, sorting and
// encoding before it replaces the output, and ImportWordNet writes a text list that Build can read
// in a later run. Errors, warnings and progress go to standard error, the closing summary to
// standard output.
constexpr int kUsageError = 2;
// Used when import-wordnet gets a single path. The usage text spells the directory out again, so
// the two must change together.
constexpr char kWordNetDir[] = "/usr/share/wordnet";

// The limits 32767 and 25 are written as plain text here and in the option errors, while the
// checks use constants; a changed constant needs these texts changed too.
const char kUsage[] =
    "usage: vorlwords [build] SOURCE OUT.wrd\n"
    "       vorlwords review NEWWORD.DAT SOURCE\n"
    "       vorlwords import-wordnet [OPTION]... [DIR] OUT.txt\n"
    "       vorlwords --help | --version\n"
    "\n"
    "build           check the word list SOURCE (lines of WORD|definition) and write\n"
    "                the sorted dictionary OUT.wrd (vorlan.wrd) for the door\n"
    "review          show each word callers proposed in NEWWORD.DAT (newword.dat) and\n"
    "                accept it into SOURCE, edit it first, reject it, or leave it\n"
    "import-wordnet  write a word list from the WordNet 3.0 files in DIR (default\n"
    "                /usr/share/wordnet, Debian's wordnet-base): common nouns, verbs\n"
    "                and adjectives with their first gloss, shortened to fit\n"
    "  --size N        at most N words (default and most: 32767)\n"
    "  --min-length N  words of at least N characters (default 4)\n"
    "  --max-length N  words of at most N characters (default and most: 25)\n"
    "  --min-count N   only words met at least N times in WordNet's tagged texts\n"
    "  --hard          the rarer words first instead of the commonest\n";

// Returns the exit code so that a caller can report and leave in one statement.
int Usage(const std::string& why) {
  std::cerr << "vorlwords: " << why << "\n\n" << kUsage;
  return kUsageError;
}

// The output is touched only by the last step, so each earlier return leaves an existing
// dictionary as it was.
int Build(const std::string& source, const std::string& output) {
  // Without this check the encoded records would replace the sysop's own list. A different
  // spelling such as ./words.txt counts as the same file.
  if (vorlan::tools::SameFile(source, output)) {
    std::cerr << "vorlwords: " << output
              << " is the source itself; give the dictionary another name\n";
    return 1;
  }
  std::string text;
  std::string why;
  if (!vorlan::tools::ReadWholeFile(source, text, why)) {
    std::cerr << "vorlwords: cannot read " << source << ": " << why << "\n";
    return 1;
  }
  vorlan::tools::WordList list = vorlan::tools::ParseWordList(text);
  // Printed before the problems are looked at, so the sysop sees the warnings even when the build
  // is then refused.
  for (const vorlan::tools::WordListProblem& w : list.Warnings) {
    std::cerr << source << ":" << w.Line << ": warning: " << w.Reason << "\n";
  }
  if (!list.Problems.empty()) {
    for (const vorlan::tools::WordListProblem& p : list.Problems) {
      std::cerr << source << ":" << p.Line << ": " << p.Reason << "\n";
    }
    std::cerr << "vorlwords: " << list.Problems.size() << " bad "
              << (list.Problems.size() == 1 ? "entry" : "entries") << ", " << output
              << " not written\n";
    return 1;
  }
  if (list.Entries.empty()) {
    std::cerr << "vorlwords: " << source << " holds no words; " << output << " not written\n";
    return 1;
  }
  // Exactly 32767 words still pass; 32768 do not.
  if (list.Entries.size() > vorlan::tools::kMaxDictionaryWords) {
    std::cerr << "vorlwords: " << source << " holds " << list.Entries.size()
              << " words; the dictionary holds at most " << vorlan::tools::kMaxDictionaryWords
              << "\n";
    return 1;
  }

  // Encoding keeps the order of the vector, so the sort has to come first.
  vorlan::tools::SortWordList(list.Entries);
  std::vector<uint8_t> bytes = vorlan::tools::EncodeWordFile(list.Entries);
  // A view of the buffer, not a copy: bytes must stay alive and unchanged until the write is done.
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!vorlan::tools::ReplaceWholeFile(output, data, why)) {
    std::cerr << "vorlwords: cannot write " << output << ": " << why << "\n";
    return 1;
  }
  std::cout << "vorlwords: " << list.Entries.size() << " words written to " << output << "\n";
  return 0;
}

// Accepts one to six digits and nothing else, no sign or blank. The length limit keeps the value
// at 999999 or less, so stoul cannot throw for a number out of range. "0042" gives 42.
std::optional<std::size_t> Count(const std::string& text) {
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoul(text);
}

// Takes the arguments after the command word. Options and paths may be mixed, so paths are
// collected first and given their meaning after the loop.
int ImportWordNet(const std::vector<std::string>& args) {
  vorlan::tools::WordNetOptions options;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--hard") {
      options.Hard = true;
      continue;
    }
    // Only a leading "--" marks an option; an argument like "-x" is taken as a path.
    if (a.rfind("--", 0) != 0) {
      paths.push_back(a);
      continue;
    }
    // Unknown names are turned away before a number is asked for. This also means that the last
    // branch below can only be --min-count, so a new option must be added both here and there.
    if (a != "--size" && a != "--min-length" && a != "--max-length" && a != "--min-count") {
      return Usage("unknown option " + a);
    }
    if (i + 1 >= args.size()) return Usage("option " + a + " needs a number");
    // Stepping i consumes the number, so the loop does not take it for a path. With --size 500
    // out.txt, i moves from 0 to 1 here and the next round starts at out.txt. From here on args[i]
    // is the number and a is still the option.
    std::optional<std::size_t> n = Count(args[++i]);
    if (!n) return Usage("option " + a + ": \"" + args[i] + "\" is not a number");
    if (a == "--size") {
      if (*n < 1 || *n > vorlan::tools::kMaxDictionaryWords) {
        return Usage("option --size: the dictionary holds 1 to 32767 words");
      }
      options.Size = *n;
    } else if (a == "--min-length") {
      options.MinLength = *n;
    } else if (a == "--max-length") {
      if (*n > vorlan::data::kWordCapacity)
        return Usage("option --max-length: words have at most 25 characters");
      options.MaxLength = *n;
    } else {
      options.MinCount = static_cast<long>(*n);
    }
  }
  if (paths.empty() || paths.size() > 2) return Usage("import-wordnet needs [DIR] OUT.txt");
  // Compared only after the loop, so the order of the two options does not matter. It also catches
  // --min-length 30 alone, given the default maximum of 25.
  if (options.MinLength > options.MaxLength) return Usage("--min-length is more than --max-length");
  // One path is the output; with two, the first is the directory and the last the output.
  const std::string dir = paths.size() == 2 ? paths[0] : kWordNetDir;
  const std::string output = paths.back();

  std::vector<vorlan::data::DictionaryEntry> entries;
  std::string error;
  auto progress = [](const std::string& step) { std::cerr << "vorlwords: " << step << "...\n"; };
  if (!vorlan::tools::ImportWordNet(dir, options, progress, entries, error)) {
    std::cerr << "vorlwords: " << error << "\n";
    return 1;
  }
  if (entries.empty()) {
    std::cerr << "vorlwords: no word of " << dir << " fits the options; " << output
              << " not written\n";
    return 1;
  }
  // Both lines start with '#', so a later build skips them.
  std::string text = "# Word list made by vorlwords import-wordnet from WordNet 3.0 (" + dir +
                     "), " + std::to_string(entries.size()) +
                     " words.\n# WordNet 3.0 Copyright 2006 by Princeton University. All rights "
                     "reserved; see its licence in wordnet-base.\n";
  for (const vorlan::data::DictionaryEntry& e : entries) text += e.Word + "|" + e.Definition + "\n";
  std::string why;
  if (!vorlan::tools::ReplaceWholeFile(output, text, why)) {
    std::cerr << "vorlwords: cannot write " << output << ": " << why << "\n";
    return 1;
  }
  std::cout << "vorlwords: " << entries.size() << " words written to " << output
            << "; build the dictionary with: vorlwords build " << output << " vorlan.wrd\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Asked before any command is looked at; no value means that neither was answered and the work
  // goes on.
  if (const auto code =
          vorlan::tools::AnswerHelpOrVersion(args, "vorlwords", kUsage, VORLAN_VERSION))
    return *code;
  if (!args.empty() && args[0] == "import-wordnet") {
    return ImportWordNet(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  if (!args.empty() && args[0] == "review") {
    if (args.size() != 3) return Usage("review needs NEWWORD.DAT SOURCE");
    return vorlan::tools::ReviewNewWords(args[1], args[2], std::cin, std::cout, std::cerr);
  }
  // The command word is optional, and dropping it leaves both forms with the same two arguments. A
  // source file that is itself named build has to be written ./build.
  if (!args.empty() && args[0] == "build") args.erase(args.begin());
  // A build has no options of its own, so an argument starting with "--" is named as the mistake
  // before the arguments are counted.
  for (const std::string& a : args) {
    if (a.rfind("--", 0) == 0) return Usage("unknown option " + a);
  }
  if (args.size() != 2) return Usage("build needs SOURCE OUT.wrd");
  return Build(args[0], args[1]);
}
