// Dictionary search, the computer's pick and the proposed-words file.
#include "game/dictionary.h"

#include "data/shared_record_file.h"
#include "doorkit/output.h"
#include "platform/files.h"
#include "strings/letter_case.h"

namespace vorlan::game {

namespace {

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

bool IsWordChar(char Ch) {
  return IsLetter(Ch) || Ch == ' ' || Ch == '-';
}

bool IsValidWord(std::string_view Text) {
  Text = Text.substr(0, data::kWordCapacity);
  if (Text.empty()) return true;
  if (Text.size() < 2) return false;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char c = Text[i];
    if (IsLetter(c)) continue;
    bool inside = i > 0 && i + 1 < Text.size();
    if ((c == ' ' || c == '-') && inside) continue;
    return false;
  }
  return true;
}

std::optional<int32_t> FindWord(call::CallState& cs, const data::DictionaryEntry& Key,
                                const std::string& DictionaryFile, int32_t Low, int32_t High) {
  // Each halving is a probe of its own: open, lock, read the middle record,
  // unlock, close, so no node holds the dictionary between two reads.
  while (Low <= High) {
    int32_t Mid = (Low + High) / 2;
    data::DictionaryEntry probe;
    {
      data::SharedRecordFile file(
          cs, platform::RecordFile::Open(DictionaryFile, data::kDictionaryEntrySize));
      data::DictionaryBytes bytes{};
      file.ReadRecord(Mid, bytes.data());
      probe = data::DecodeDictionaryEntry(bytes.data());
    }
    // std::string compares as unsigned bytes, a prefix before the longer word.
    int order = Key.Word.compare(probe.Word);
    if (order == 0) return Mid;
    if (order < 0) {
      High = Mid - 1;
    } else {
      Low = Mid + 1;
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
  PickGenerator().seed(seed);
}

bool PickRandomWord(data::DictionaryEntry& Slot) {
  std::string path = platform::FindFile(kDictionaryFileName);
  if (path.empty()) return false;
  platform::RecordFile file = platform::RecordFile::Open(path, data::kDictionaryEntrySize);
  int32_t count = file.RecordCount();
  if (count <= 0) return false;
  std::uniform_int_distribution<int32_t> pick(0, count - 1);
  Slot = ReadEntry(file, pick(PickGenerator()));
  return true;
}

bool DictionaryHasWords() {
  const std::string path = platform::FindFile(kDictionaryFileName);
  return !path.empty() &&
         platform::RecordFile::Open(path, data::kDictionaryEntrySize).RecordCount() > 0;
}

void AppendNewWord(call::CallState& cs, const data::DictionaryEntry& Slot) {
  data::DictionaryBytes bytes = EncodeDictionaryEntry(Slot);
  data::SharedRecordFile file(
      cs, platform::RecordFile::OpenOrCreate(platform::FindOrNameHere(kNewWordFileName),
                                             data::kDictionaryEntrySize));
  file.WriteRecord(file.RecordCount(), bytes.data());
}

}  // namespace vorlan::game
