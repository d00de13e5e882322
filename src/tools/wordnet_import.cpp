// Reading WordNet's index, data and sense-count files.
#include "tools/wordnet_import.h"

#include <algorithm>
#include <cctype>

#include "tools/text_file.h"
#include "tools/word_list.h"

namespace vorlan::tools {

namespace {

// Words a shortened definition must not end on.
constexpr std::string_view kDangling[] = {"a",    "an",   "the",   "of",   "or",  "and",  "to",
                                          "in",   "for",  "with",  "by",   "as",  "on",   "at",
                                          "from", "that", "which", "into", "its", "their"};

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    std::size_t end = line.find(' ');
    fields.push_back(line.substr(0, end));
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
  return fields;
}

// Calls `each` for every line that is not part of the licence header.
template <typename F>
void ForEachLine(std::string_view text, F each) {
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ' ') continue;
    each(line);
  }
}

long ToLong(std::string_view s, int base = 10) {
  long v = 0;
  for (char c : s) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                        : -1;
    if (d < 0 || d >= base) return -1;
    v = v * base + d;
    if (v > 1000000000L) return -1;
  }
  return s.empty() ? -1 : v;
}

// The dictionary's form of a lemma: upper case, "_" as a space; empty when
// it holds anything but letters, "_" and "-".
std::string WordOf(std::string_view lemma) {
  std::string word;
  for (char c : lemma) {
    if (c >= 'a' && c <= 'z') {
      word += static_cast<char>(c - 'a' + 'A');
    } else if (c == '_') {
      word += ' ';
    } else if (c == '-') {
      word += '-';
    } else {
      return {};
    }
  }
  return CheckWord(word).empty() ? word : std::string{};
}

struct Synset {
  bool Found = false;
  bool Name = false;  // the lemma is written with a capital here
  std::string_view Gloss;
};

// The synset line at `offset` of a data file; WordNet's offsets are byte offsets.
Synset SynsetAt(std::string_view data, long offset, std::string_view lemma) {
  Synset s;
  if (offset < 0 || static_cast<std::size_t>(offset) >= data.size()) return s;
  std::string_view line = data.substr(static_cast<std::size_t>(offset));
  line = line.substr(0, line.find('\n'));
  std::size_t bar = line.find(" | ");
  std::vector<std::string_view> f = Fields(line.substr(0, bar));
  if (f.size() < 4 || ToLong(f[0]) != offset) return s;
  long count = ToLong(f[3], 16);
  for (long i = 0; i < count && 4 + 2 * static_cast<std::size_t>(i) < f.size(); ++i) {
    std::string_view w = f[4 + 2 * static_cast<std::size_t>(i)];
    w = w.substr(0, w.find('('));  // adjective markers: (a), (p), (ip)
    if (w.size() != lemma.size()) continue;
    bool same = true;
    bool capital = false;
    for (std::size_t k = 0; k < w.size(); ++k) {
      char c = w[k];
      if (c >= 'A' && c <= 'Z') {
        capital = true;
        c = static_cast<char>(c - 'A' + 'a');
      }
      same = same && c == lemma[k];
    }
    if (same) {
      s.Name = capital;
      break;
    }
  }
  s.Found = true;
  if (bar != std::string_view::npos) s.Gloss = line.substr(bar + 3);
  return s;
}

// Drops what a cut left hanging at the end: blanks, punctuation, an open
// parenthesis and the small words that lead into something.
std::string TidyEnd(std::string s) {
  for (bool changed = true; changed;) {
    changed = false;
    s = std::string(Trim(s));
    while (!s.empty() && std::string_view(",;:.-(").find(s.back()) != std::string_view::npos) {
      s.pop_back();
      changed = true;
    }
    std::size_t space = s.rfind(' ');
    std::string_view last = std::string_view(s).substr(space == std::string::npos ? 0 : space + 1);
    for (std::string_view d : kDangling) {
      if (last == d && space != std::string::npos) {
        s.resize(space);
        changed = true;
        break;
      }
    }
  }
  // A parenthesis the cut left open is dropped with what follows it.
  std::size_t open = s.rfind('(');
  if (open != std::string::npos && s.find(')', open) == std::string::npos)
    s = TidyEnd(s.substr(0, open));
  return s;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct Candidate {
  std::string Definition;
  long PosCount = -1;  // how often met as the part of speech it was taken from
  long Count = 0;      // how often met in all
};

}  // namespace

std::map<std::string, std::map<char, long>> ReadSenseCounts(std::string_view cntlist) {
  std::map<std::string, std::map<char, long>> counts;
  ForEachLine(cntlist, [&](std::string_view line) {
    std::vector<std::string_view> f = Fields(line);
    if (f.size() < 3) return;
    std::size_t percent = f[0].find('%');
    if (percent == std::string_view::npos || percent + 1 >= f[0].size()) return;
    char type = f[0][percent + 1];
    char pos = type == '1' ? 'n' : type == '2' ? 'v' : (type == '3' || type == '5') ? 'a' : 0;
    long n = ToLong(f[2]);
    if (pos == 0 || n < 0) return;
    counts[Lower(std::string(f[0].substr(0, percent)))][pos] += n;
  });
  return counts;
}

std::string FitGloss(std::string_view word, std::string_view gloss) {
  std::string text(gloss.substr(0, gloss.find(';')));
  std::replace(text.begin(), text.end(), '"', '\'');
  text = TidyEnd(text);
  while (!text.empty() && !DefinitionFits(word, text)) {
    std::size_t space = text.rfind(' ');
    text = TidyEnd(space == std::string::npos ? std::string{} : text.substr(0, space));
  }
  return text;
}

std::vector<data::DictionaryEntry> SelectWordNetEntries(const std::vector<WordNetPart>& parts,
                                                        std::string_view cntlist,
                                                        const WordNetOptions& options) {
  const auto counts = ReadSenseCounts(cntlist);
  std::map<std::string, Candidate> candidates;
  for (const WordNetPart& part : parts) {
    ForEachLine(part.Index, [&](std::string_view line) {
      std::vector<std::string_view> f = Fields(line);
      if (f.size() < 6) return;
      std::string word = WordOf(f[0]);
      if (word.size() < options.MinLength || word.size() > options.MaxLength || word.empty())
        return;
      long pointers = ToLong(f[3]);
      if (pointers < 0) return;
      std::size_t first =
          4 + static_cast<std::size_t>(pointers) + 2;  // after sense and tagged counts
      if (first >= f.size()) return;

      long pos_count = 0;
      long total = 0;
      if (auto it = counts.find(std::string(f[0])); it != counts.end()) {
        for (const auto& [pos, n] : it->second) {
          total += n;
          if (pos == part.Pos) pos_count = n;
        }
      }
      Candidate& c = candidates[word];
      if (c.PosCount >= pos_count) return;  // already taken from a part met as often or more

      Synset s = SynsetAt(part.Data, ToLong(f[first]), f[0]);
      if (!s.Found || s.Name) return;
      std::string definition = FitGloss(word, s.Gloss);
      // A gloss that names the word itself ("set up or found") gives nothing to go on.
      if (definition.empty() || Lower(definition).find(Lower(word)) != std::string::npos) return;
      c = {definition, pos_count, total};
    });
  }

  std::vector<std::pair<std::string, Candidate>> chosen;
  for (auto& [word, c] : candidates) {
    if (c.PosCount < 0 || c.Count < options.MinCount) continue;
    chosen.emplace_back(word, std::move(c));
  }
  // Commonest first; for hard play the rarer of the words the texts met
  // first, then those they never met.
  std::stable_sort(chosen.begin(), chosen.end(), [&options](const auto& a, const auto& b) {
    if (!options.Hard) return a.second.Count > b.second.Count;
    bool a_met = a.second.Count > 0;
    bool b_met = b.second.Count > 0;
    if (a_met != b_met) return a_met;
    return a.second.Count < b.second.Count;
  });
  chosen.resize(std::min({chosen.size(), options.Size, kMaxDictionaryWords}));

  std::vector<data::DictionaryEntry> entries;
  entries.reserve(chosen.size());
  for (auto& [word, c] : chosen) entries.push_back({word, std::move(c.Definition)});
  SortWordList(entries);
  return entries;
}

bool ImportWordNet(const std::string& dir, const WordNetOptions& options,
                   const std::function<void(const std::string&)>& progress,
                   std::vector<data::DictionaryEntry>& entries, std::string& error) {
  const char* names[][2] = {
      {"index.noun", "data.noun"}, {"index.verb", "data.verb"}, {"index.adj", "data.adj"}};
  const char pos[] = {'n', 'v', 'a'};
  std::vector<std::string> texts;
  texts.reserve(7);
  auto read = [&](const std::string& name) {
    const std::string path = dir + "/" + name;
    progress("reading " + path);
    texts.emplace_back();
    std::string why;
    if (!ReadWholeFile(path, texts.back(), why)) {
      error = "cannot read " + path + ": " + why + " (is wordnet-base installed?)";
      return false;
    }
    return true;
  };
  for (const auto& pair : names) {
    if (!read(pair[0]) || !read(pair[1])) return false;
  }
  if (!read("cntlist.rev")) return false;
  std::vector<WordNetPart> parts;
  for (std::size_t i = 0; i < 3; ++i) parts.push_back({texts[2 * i], texts[2 * i + 1], pos[i]});
  progress("choosing words and fitting their definitions");
  entries = SelectWordNetEntries(parts, texts[6], options);
  return true;
}

}  // namespace vorlan::tools
