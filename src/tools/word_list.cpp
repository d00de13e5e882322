// Checking, sorting and encoding the sysop's word list.
#include "tools/word_list.h"

#include <algorithm>
#include <map>

#include "doorkit/wrap_text.h"

namespace vorlan::tools {

namespace {

// Checks the sysop's word list and turns it into dictionary records. ParseWordList cuts the text
// into lines and passes each entry through CheckWord, CheckDefinition and a search for repeated
// words; what fails becomes a problem, what passes is stored, with a warning if DefinitionWarning
// finds a reason. The checks report by returning a text, and an empty one means no objection.
// SortWordList must run before EncodeWordFile, which writes the entries in the order it gets them.
bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsSeparator(char c) {
  return c == ' ' || c == '-';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Makes a character fit to print in a message: 'a' is shown in quotes, while control and non-ASCII
// bytes are shown in hex, 0xE9 as "byte 0xE9". The cast keeps bytes from 0x80 up from turning
// negative where char is signed, which would spoil the table index.
std::string Quoted(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || u >= 0x7F) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 0x0F];
  }
  return std::string("'") + c + "'";
}

}  // namespace

// The result points into the caller's text and lives no longer than it. A carriage return is not a
// blank here.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Reports only the first fault it meets.
std::string CheckWord(std::string_view word) {
  if (word.empty()) return "the word is empty";
  if (word.size() < kMinWordLength) return "the word is shorter than 2 characters";
  if (word.size() > data::kWordCapacity) {
    return "the word is longer than 25 characters (" + std::to_string(word.size()) + ")";
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (IsLetter(c)) continue;
    if (!IsSeparator(c)) {
      if (c >= 'a' && c <= 'z') return "the word has a lower-case letter " + Quoted(c);
      return "the word has the character " + Quoted(c) + "; only A-Z, space and hyphen are allowed";
    }
    if (i == 0) return "the word starts with " + Quoted(c);
    if (i + 1 == word.size()) return "the word ends with " + Quoted(c);
    // The word cannot start with a separator at this point, so i - 1 is a valid index. In "ICE
    // CREAM" the space at 3 follows a letter and passes, the one at 4 follows a space and fails; a
    // mixed pair such as " -" fails as well.
    if (IsSeparator(word[i - 1])) return "the word has two spaces or hyphens in a row";
  }
  return {};
}

std::string CheckDefinition(std::string_view definition) {
  if (definition.empty()) return "the definition is empty";
  if (definition.size() > data::kDefinitionCapacity) {
    return "the definition is longer than 255 characters (" + std::to_string(definition.size()) +
           ")";
  }
  for (const char c : definition) {
    // Bytes from 0x80 up are allowed; without the cast they could be negative and count as control
    // characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return "the definition has the control character " + Quoted(c);
  }
  return {};
}

// Wraps the text as shown and adds up the lengths of the lines: a smaller sum than the text means
// that something found no room. This counts on WrapText keeping the spaces at line breaks, since a
// dropped space would look like lost text.
bool DefinitionFits(std::string_view word, std::string_view definition) {
  const std::string shown = data::DefinitionText(word, definition);
  doorkit::WrappedLines lines;
  doorkit::WrapText(shown, lines, data::kDefinitionColumns);
  std::size_t placed = 0;
  for (const std::string& line : lines) placed += line.size();
  return placed == shown.size();
}

std::string DefinitionWarning(std::string_view word, std::string_view definition) {
  std::vector<std::string> reasons;
  if (!DefinitionFits(word, definition)) {
    reasons.push_back("the definition is too long for the guessing turn to show whole (" +
                      std::to_string(doorkit::kWrapLines) + " lines of " +
                      std::to_string(data::kDefinitionColumns) + " columns)");
  }
  if (!definition.empty() && definition.back() == '.') {
    reasons.push_back("the definition ends in a full stop; the door adds one");
  }
  if (definition.find('"') != std::string_view::npos) {
    reasons.push_back("the definition holds a double quote; the door puts it in double quotes");
  }
  std::string joined;
  // Several reasons end up in one warning, parted by "; ".
  for (const std::string& r : reasons) joined += (joined.empty() ? "" : "; ") + r;
  return joined;
}

WordList ParseWordList(std::string_view text) {
  WordList list;
  std::map<std::string, int, std::less<>> first_line;  // word -> line it first appeared on
  int line_number = 0;
  while (!text.empty()) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final line break the rest of the text is the last line, and removing all of it
    // ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // An editor may put a byte-order mark in front of the first line.
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);

    // The '#' must be the very first character; an indented one is read as an entry. The blank
    // test comes first, so front() never meets an empty line.
    if (Trim(line).empty() || line.front() == '#') continue;

    const auto problem = [&](std::string reason) {
      list.Problems.push_back({line_number, std::move(reason)});
    };
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      problem("no '|' between the word and its definition");
      continue;
    }
    // Not trimmed, so "CAT |a pet" is refused for ending with a space.
    const std::string_view word = line.substr(0, bar);
    const std::string_view definition = Trim(line.substr(bar + 1));
    if (std::string reason = CheckWord(word); !reason.empty()) {
      problem(std::move(reason));
      continue;
    }
    if (std::string reason = CheckDefinition(definition); !reason.empty()) {
      problem(std::move(reason));
      continue;
    }
    const auto [it, added] = first_line.try_emplace(std::string(word), line_number);
    if (!added) {
      problem("the word " + std::string(word) + " is already on line " +
              std::to_string(it->second));
      continue;
    }
    if (std::string warning = DefinitionWarning(word, definition); !warning.empty()) {
      list.Warnings.push_back({line_number, std::move(warning)});
    }
    list.Entries.push_back({std::string(word), std::string(definition)});
  }
  return list;
}

// std::string compares chars as unsigned bytes, and space sorts before hyphen, hyphen before
// letters: "X RAY", "X-RAY", "XRAY".
void SortWordList(std::vector<data::DictionaryEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const data::DictionaryEntry& a, const data::DictionaryEntry& b) {
                     return a.Word < b.Word;
                   });
}

// There is no header or separator: entry i starts at i times the record size, and no entries give
// an empty file.
std::vector<uint8_t> EncodeWordFile(const std::vector<data::DictionaryEntry>& entries) {
  std::vector<uint8_t> bytes(entries.size() * data::kDictionaryEntrySize);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EncodeDictionaryEntryAt(entries[i], bytes.data() + i * data::kDictionaryEntrySize);
  }
  return bytes;
}

}  // namespace vorlan::tools
