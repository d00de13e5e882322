// vorlwords: builds the dictionary vorlan.wrd from the sysop's word list.
//
//   vorlwords SOURCE OUTPUT
//
// Every entry of SOURCE is checked first; if any is bad, each bad line is
// reported as "SOURCE:LINE: reason" and nothing is written. Otherwise the
// entries are sorted for the game's binary search and written to OUTPUT as
// 282-byte records. The file is written beside OUTPUT under a temporary name
// and then renamed, so a door running on another node never reads half a
// dictionary.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "tools/word_list.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vorlwords SOURCE OUTPUT\n"
                 "  checks the word list SOURCE (lines of WORD|definition) and writes\n"
                 "  the sorted dictionary OUTPUT (vorlan.wrd)\n";
    return 2;
  }
  const std::string source = argv[1];
  const std::string output = argv[2];

  std::string text;
  if (!ReadWholeFile(source, text)) {
    std::cerr << "vorlwords: cannot read " << source << "\n";
    return 1;
  }

  vorlan::WordList list = vorlan::ParseWordList(text);
  if (!list.Problems.empty()) {
    for (const vorlan::WordListProblem& p : list.Problems) {
      std::cerr << source << ":" << p.Line << ": " << p.Reason << "\n";
    }
    std::cerr << "vorlwords: " << list.Problems.size() << " bad "
              << (list.Problems.size() == 1 ? "entry" : "entries") << ", " << output
              << " not written\n";
    return 1;
  }
  if (list.Entries.size() > vorlan::kMaxDictionaryWords) {
    std::cerr << "vorlwords: " << source << " holds " << list.Entries.size()
              << " words; the dictionary holds at most " << vorlan::kMaxDictionaryWords << "\n";
    return 1;
  }

  vorlan::SortWordList(list.Entries);
  if (!WriteWholeFile(output, vorlan::EncodeWordFile(list.Entries))) {
    std::cerr << "vorlwords: cannot write " << output << "\n";
    return 1;
  }
  std::cout << "vorlwords: " << list.Entries.size() << " words written to " << output << "\n";
  return 0;
}
