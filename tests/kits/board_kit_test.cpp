// The kit for each board, read as the board reads it: the ENiGMA½ menu entries as HJSON, the
// Synchronet installer's file as INI, the wrapper scripts run as a board runs them; and the
// README's section for each board names its kit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = VORLAN_SOURCE_DIR;
const fs::path kBoards = kSource / "share" / "boards";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// HJSON as its reference grammar has it, strictly: comments (#, //, /* */), objects with
// quoted or quoteless keys, quoted strings, quoteless values that run to the end of their line
// (numbers, true, false and null when the whole text is one), arrays, and commas or line ends
// between members. Anything else, and a key given twice, is an error.
struct Hjson {
  enum class Kind { Object, Array, String, Literal };
  Kind kind = Kind::String;
  std::string text;
  // An object's members, key by key (a pair would hold Hjson before it is complete).
  std::vector<std::string> keys;
  std::vector<Hjson> values;
  std::vector<Hjson> items;

  const Hjson& operator[](const std::string& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) return values[i];
    }
    throw std::runtime_error("no member " + key);
  }
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    for (const Hjson& item : items) out.push_back(item.text);
    return out;
  }
};

class HjsonParser {
 public:
  explicit HjsonParser(std::string text) : s_(std::move(text)) {}

  Hjson Parse() {
    Skip();
    Hjson root = Value();
    Skip();
    if (at_ != s_.size()) Fail("text after the root value");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at_ && i < s_.size(); ++i) line += s_[i] == '\n';
    throw std::runtime_error("HJSON line " + std::to_string(line) + ": " + why);
  }
  bool End() const { return at_ >= s_.size(); }
  char Peek() const { return End() ? '\0' : s_[at_]; }

  // Blanks, line ends and comments.
  void Skip() {
    while (!End()) {
      const char c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++at_;
      } else if (c == '#' || s_.compare(at_, 2, "//") == 0) {
        while (!End() && Peek() != '\n') ++at_;
      } else if (s_.compare(at_, 2, "/*") == 0) {
        const std::size_t close = s_.find("*/", at_ + 2);
        if (close == std::string::npos) Fail("unclosed comment");
        at_ = close + 2;
      } else {
        return;
      }
    }
  }

  Hjson Value() {
    const char c = Peek();
    if (c == '{') return Object();
    if (c == '[') return Array();
    if (c == '"') return Hjson{Hjson::Kind::String, Quoted(), {}, {}, {}};
    if (c == '\0' || c == '}' || c == ']' || c == ',' || c == ':') Fail("a value is missing");
    // A quoteless value: the rest of the line, trailing blanks cut.
    const std::size_t start = at_;
    while (!End() && Peek() != '\n' && Peek() != '\r') ++at_;
    std::string text = s_.substr(start, at_ - start);
    text.erase(text.find_last_not_of(" \t") + 1);
    const bool literal = text == "true" || text == "false" || text == "null" ||
                         text.find_first_not_of("-+.0123456789eE") == std::string::npos;
    return Hjson{literal ? Hjson::Kind::Literal : Hjson::Kind::String, text, {}, {}, {}};
  }

  std::string Quoted() {
    ++at_;  // the opening quote
    std::string out;
    while (!End() && Peek() != '"') {
      char c = s_[at_++];
      if (c == '\n') Fail("line end inside a quoted string");
      if (c == '\\') {
        if (End()) Fail("escape at the end");
        const char e = s_[at_++];
        switch (e) {
          case '"':
          case '\\':
          case '/':
            out += e;
            break;
          case 'n':
            out += '\n';
            break;
          case 't':
            out += '\t';
            break;
          default:
            Fail(std::string("escape \\") + e + " is not one the kit needs");
        }
      } else {
        out += c;
      }
    }
    if (End()) Fail("unclosed string");
    ++at_;
    return out;
  }

  std::string Key() {
    if (Peek() == '"') return Quoted();
    const std::size_t start = at_;
    while (!End() && std::string(" \t\r\n,:[]{}").find(Peek()) == std::string::npos) ++at_;
    if (at_ == start) Fail("a key is missing");
    return s_.substr(start, at_ - start);
  }

  // After a member or an item: a comma or a line end, or the closing bracket.
  void Separator(char close) {
    const std::size_t before = at_;
    Skip();
    if (Peek() == ',') {
      ++at_;
      Skip();
    } else if (Peek() != close && s_.find('\n', before) >= at_) {
      Fail("members on one line need a comma between them");
    }
  }

  Hjson Object() {
    Hjson obj{Hjson::Kind::Object, {}, {}, {}, {}};
    ++at_;
    Skip();
    while (Peek() != '}') {
      if (End()) Fail("unclosed object");
      std::string key = Key();
      Skip();
      if (Peek() != ':') Fail("no colon after the key " + key);
      ++at_;
      Skip();
      for (const auto& known : obj.keys) {
        if (known == key) Fail("the key " + key + " is given twice");
      }
      Hjson value = Value();
      obj.keys.push_back(key);
      obj.values.push_back(std::move(value));
      Separator('}');
    }
    ++at_;
    return obj;
  }

  Hjson Array() {
    Hjson arr{Hjson::Kind::Array, {}, {}, {}, {}};
    ++at_;
    Skip();
    while (Peek() != ']') {
      if (End()) Fail("unclosed array");
      arr.items.push_back(Value());
      Separator(']');
    }
    ++at_;
    return arr;
  }

  std::string s_;
  std::size_t at_ = 0;
};

TEST(HjsonParserTest, RefusesWhatTheBoardWouldReadOtherwise) {
  // A quoteless value takes its whole line, so a bracket or a second item there is no
  // longer what it looks like; the parser must notice.
  for (const char* bad : {"{ a: [x, y] }", "{ a: 1 b: 2 }", "{ a: 1\n a: 2 }", "{ a: \"x }",
                          "{ a: }", "{ a: 1 /* open"}) {
    EXPECT_THROW(HjsonParser(bad).Parse(), std::runtime_error) << bad;
  }
  const Hjson ok =
      HjsonParser("// c\n{\n  a: some text, here  # still text\n  b: [ \"x\", \"y\" ]\n}").Parse();
  EXPECT_EQ(ok["a"].text, "some text, here  # still text");
  EXPECT_EQ(ok["b"].Strings(), (std::vector<std::string>{"x", "y"}));
}

TEST(BoardKitTest, EnigmaMenuEntriesStartTheDoorForStdioAndForASocket) {
  const Hjson kit = HjsonParser(ReadAll(kBoards / "enigma" / "vorlan.hjson")).Parse();
  struct Entry {
    const char* name;
    const char* io;
    std::vector<std::string> line;  // how the caller's line is named
  } entries[] = {
      {"doorVorlan", "stdio", {"--stdio"}},
      {"doorVorlanSocket", "socket", {"--connect", "127.0.0.1:{srvPort}"}},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    const Hjson& menu = kit["menus"][e.name];
    EXPECT_EQ(menu["module"].text, "abracadabra");
    const Hjson& config = menu["config"];
    EXPECT_EQ(config["io"].text, e.io);
    EXPECT_EQ(config["dropFileType"].text, "DOOR32");
    EXPECT_EQ(config["cmd"].text, "/usr/bin/vorlan");
    EXPECT_EQ(config["cwd"].text, "/opt/vorlan");
    EXPECT_EQ(config["encoding"].text, "cp437");
    std::vector<std::string> args = e.line;
    for (const char* a : {"--node", "{node}", "--drop-file", "{dropFilePath}"})
      args.emplace_back(a);
    EXPECT_EQ(config["args"].Strings(), args);
  }
}

// Synchronet's INI as its reader takes it: [sections], key = value, ';' comment lines. A line
// of another form, or a key given twice in a section, is an error.
using Ini = std::map<std::string, std::map<std::string, std::string>>;

Ini ParseIni(const std::string& text) {
  Ini ini;
  std::string section;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    line.erase(line.find_last_not_of(" \t\r") + 1);
    line.erase(0, line.find_first_not_of(" \t"));
    if (line.empty() || line[0] == ';') continue;
    const std::string where = "INI line " + std::to_string(number);
    if (line.front() == '[') {
      if (line.back() != ']') throw std::runtime_error(where + ": unclosed section");
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) throw std::runtime_error(where + ": no key = value");
    std::string key = line.substr(0, eq);
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = line.substr(eq + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    if (!ini[section].emplace(key, value).second)
      throw std::runtime_error(where + ": the key " + key + " is given twice");
  }
  return ini;
}

TEST(BoardKitTest, SynchronetInstallerOffersTheSocketAndTheStdioProgram) {
  const Ini ini = ParseIni(ReadAll(kBoards / "synchronet" / "install-xtrn.ini"));
  EXPECT_EQ(ini.at("").at("Name"), "VORLAN");
  constexpr long kMultiUser = 1, kStdio = 4, kNative = 16384;
  constexpr std::size_t kCommandCapacity = 63, kCodeCapacity = 8;
  struct Program {
    const char* code;
    const char* cmd;
    long settings;
  } programs[] = {
      {"VORLAN", "/usr/bin/vorlan --node %# --drop-file %f", kNative | kMultiUser},
      {"VORLANIO", "/usr/bin/vorlan --stdio --node %# --drop-file %f",
       kNative | kMultiUser | kStdio},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.code);
    EXPECT_LE(std::string(p.code).size(), kCodeCapacity);
    const auto& prog = ini.at(std::string("prog:") + p.code);
    EXPECT_EQ(prog.at("cmd"), p.cmd);
    EXPECT_LE(prog.at("cmd").size(), kCommandCapacity);
    EXPECT_EQ(prog.at("type"), "12") << "DOOR32.SYS";
    EXPECT_EQ(std::stol(prog.at("settings")), p.settings);
    EXPECT_EQ(prog.count("startup_dir"), 0u) << "the installer takes the file's own directory";
  }
}

// Runs a shell command; its standard output.
std::string ShellOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buf[256];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
  return out;
}

TEST(BoardKitTest, WrapperScriptsStartTheDoorInItsDirectoryWithTheBoardsValues) {
  struct Wrapper {
    const char* board;
    const char* script;
    const char* given;    // what the board passes
    const char* options;  // what the door is started with
    const char* usage;    // the arguments the script asks for
  } wrappers[] = {
      {"wwiv", "vorlan-wwiv", "3 /bbs/e/3/door32.sys 25",
       "--stdio --node 3 --drop-file /bbs/e/3/door32.sys --time-left 25",
       "NODE DOOR32.SYS MINUTES"},
      {"mystic", "vorlan-mystic", "3 /mystic/temp3/",
       "--stdio --node 3 --drop-file /mystic/temp3//door32.sys", "NODE NODE_TEMP_DIRECTORY"},
      {"talisman", "vorlan-talisman", "3 /talisman/node3/door32.sys",
       "--stdio --node 3 --drop-file /talisman/node3/door32.sys", "NODE DOOR32.SYS"},
  };
  const fs::path work = fs::temp_directory_path() / ("vorlan-kit-" + std::to_string(getpid()));
  fs::create_directories(work / "door");
  // The door program stands in as a script that says where it ran and with what.
  const fs::path stub = work / "vorlan";
  std::ofstream(stub) << "#!/bin/sh\necho \"$(pwd -P) $*\"\n";
  fs::permissions(stub, fs::perms::owner_all);
  const std::string door = fs::canonical(work / "door").string();
  for (const Wrapper& w : wrappers) {
    SCOPED_TRACE(w.board);
    const fs::path kit = kBoards / w.board / w.script;
    ASSERT_TRUE(fs::exists(kit));
    EXPECT_NE(fs::status(kit).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::string text = ReadAll(kit);
    EXPECT_EQ(text.rfind("#!/bin/sh\n", 0), 0u);
    // As vorlan-install-door fills it in.
    for (std::size_t at; (at = text.find("/usr/bin/vorlan")) != std::string::npos;)
      text.replace(at, 15, stub.string());
    const fs::path script = work / "door" / w.script;
    std::ofstream(script) << text;
    fs::permissions(script, fs::perms::owner_all);
    EXPECT_EQ(ShellOutput("cd / && " + script.string() + " " + w.given),
              door + " " + w.options + "\n");
    EXPECT_EQ(ShellOutput(script.string() + " 3 2>&1; echo $?"),
              "usage: " + script.string() + " " + w.usage + "\n2\n");
  }
  fs::remove_all(work);
}

// The README's section of each board: its title, then text up to the next title of that level.
std::string Section(const std::string& readme, const std::string& title) {
  const std::string heading = "\n#### " + title + "\n";
  const std::size_t at = readme.find(heading);
  if (at == std::string::npos) return {};
  const std::size_t next = readme.find("\n#", at + heading.size());
  return readme.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

TEST(BoardKitTest, ReadmeHasASectionPerBoardNamingItsKitAndTheDropFileToPrefer) {
  const std::string readme = ReadAll(kSource / "README.md");
  struct Board {
    const char* title;
    const char* name;  // for --board
    std::vector<std::string> files;
    bool tried;
  } boards[] = {
      {"ENiGMA½", "enigma", {"vorlan.hjson"}, true},
      {"Synchronet", "synchronet", {"install-xtrn.ini"}, true},
      {"WWIV", "wwiv", {"vorlan-wwiv"}, true},
      {"Mystic (not tried)", "mystic", {"vorlan-mystic"}, false},
      {"Talisman (not tried)", "talisman", {"vorlan-talisman"}, false},
  };
  std::size_t kits = 0;
  for (const auto& entry : fs::directory_iterator(kBoards)) kits += entry.is_directory();
  EXPECT_EQ(kits, std::size(boards)) << "a kit without a README section, or the reverse";
  for (const Board& b : boards) {
    SCOPED_TRACE(b.title);
    const std::string section = Section(readme, b.title);
    ASSERT_FALSE(section.empty()) << "no section \"#### " << b.title << "\"";
    EXPECT_NE(section.find("--board " + std::string(b.name)), std::string::npos);
    for (const std::string& file : b.files) {
      EXPECT_TRUE(fs::exists(kBoards / b.name / file)) << file;
      EXPECT_NE(section.find(file), std::string::npos) << file;
    }
    EXPECT_NE(section.find("DOOR32.SYS"), std::string::npos) << "the drop file to prefer";
    EXPECT_EQ(section.find("not tried") != std::string::npos, !b.tried);
  }
}

}  // namespace
