// Dictionary search, the computer's pick and the proposed-words file.
#include "game/dictionary.h"

#include "data/shared_record_file.h"
#include "doorkit/door_context.h"
#include "platform/files.h"
#include "strings/letter_case.h"

namespace vorlan::game {

namespace {

// Words lie in fixed-size records, reached by number. FindWord narrows a range of numbers and
// relies on the records being sorted in byte order, while PickRandomWord takes any record and
// needs no order. AppendNewWord writes to a second file, so a proposal does not disturb that
// order. The checks on typed text use no file. Picks draw on one generator shared by the whole
// program, which repeats the same sequence in every run until ReseedPicks is called.
bool IsLetter(char c) {
  char u = strings::UpperChar(c);
  return u >= 'A' && u <= 'Z';
}

data::DictionaryEntry ReadEntry(platform::RecordFile& file, int32_t record) {
  data::DictionaryBytes bytes{};
  file.Seek(record);
  file.Read(bytes.data());
  return data::DecodeDictionaryEntry(bytes.data());
}

}  // namespace

bool IsWordChar(char ch) {
  return IsLetter(ch) || ch == ' ' || ch == '-';
}

bool IsValidWord(std::string_view text) {
  // The cut comes first, so a hyphen as 25th character of a longer text counts as the last one and
  // is refused.
  text = text.substr(0, data::kWordCapacity);
  if (text.empty()) return true;
  if (text.size() < 2) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsLetter(c)) continue;
    bool inside = i > 0 && i + 1 < text.size();
    if ((c == ' ' || c == '-') && inside) continue;
    return false;
  }
  return true;
}

std::optional<FoundWord> FindWord(call::CallState& cs, const data::DictionaryEntry& key,
                                  const std::string& dictionary_file, int32_t low, int32_t high) {
  // Each halving is a probe of its own: open, lock, read the middle record,
  // unlock, close, so no node holds the dictionary between two reads.
  while (low <= high) {
    int32_t mid = (low + high) / 2;
    data::DictionaryEntry probe;
    {
      data::SharedRecordFile file(
          cs, platform::RecordFile::Open(dictionary_file, data::kDictionaryEntrySize));
      data::DictionaryBytes bytes{};
      file.ReadRecord(mid, bytes.data());
      probe = data::DecodeDictionaryEntry(bytes.data());
    }
    // std::string compares as unsigned bytes, a prefix before the longer word.
    int order = key.Word.compare(probe.Word);
    if (order == 0) return FoundWord{mid, probe};
    if (order < 0) {
      // Leaving out mid itself shrinks the range each time, so the loop ends even when the word is
      // missing.
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return std::nullopt;
}

std::mt19937& PickGenerator() {
  static std::mt19937 generator;
  return generator;
}

void ReseedPicks(platform::Clock& clock) {
  platform::DateTime now = clock.Now();
  // Milliseconds since midnight.
  const auto seed = static_cast<std::mt19937::result_type>(now.Hour * 60 + now.Minute) * 60000U +
                    static_cast<std::mt19937::result_type>(now.Second * 1000 + now.Millisecond);
  // At 13:30:15.250 this is 810 * 60000 + 15250 = 48615250. The day's largest value, 86399999,
  // fits in 32 bits.
  PickGenerator().seed(seed);
}

bool PickRandomWord(data::DictionaryEntry& slot) {
  std::string path = platform::FindFile(kDictionaryFileName);
  if (path.empty()) return false;
  platform::RecordFile file = platform::RecordFile::Open(path, data::kDictionaryEntrySize);
  int32_t count = file.RecordCount();
  // An empty file would give the distribution the range 0 to -1, which the library does not allow.
  if (count <= 0) return false;
  std::uniform_int_distribution<int32_t> pick(0, count - 1);
  slot = ReadEntry(file, pick(PickGenerator()));
  return true;
}

bool DictionaryHasWords() {
  const std::string path = platform::FindFile(kDictionaryFileName);
  return !path.empty() &&
         platform::RecordFile::Open(path, data::kDictionaryEntrySize).RecordCount() > 0;
}

void AppendNewWord(call::CallState& cs, const data::DictionaryEntry& slot) {
  data::DictionaryBytes bytes = EncodeDictionaryEntry(slot);
  data::SharedRecordFile file(
      cs, platform::RecordFile::OpenOrCreate(platform::FindOrNameHere(kNewWordFileName),
                                             data::kDictionaryEntrySize));
  // The count is taken while the file is held, so two nodes cannot append at the same record
  // number.
  file.WriteRecord(file.RecordCount(), bytes.data());
}

}  // namespace vorlan::game
