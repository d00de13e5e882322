// Reading league.cfg: one table of keys, each with its own check.
#include "league/league_config.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "platform/paths.h"
#include "platform/spool_files.h"
#include "platform/whole_file.h"
#include "strings/letter_case.h"
#include "strings/trim.h"

namespace vorlan::league {

namespace {

constexpr std::size_t kMostConfigBytes = std::size_t{64} * 1024;
// Comes to 525600, the number written out in the resend_minutes messages; change them together.
constexpr int kMostResendMinutes = 60 * 24 * 365;
// The length is fixed in this text, while ParseLeagueKey takes it from kKeyBytes; the two have to
// agree.
constexpr const char* kNotAKey = "the key is 64 hexadecimal digits";

}  // namespace

std::optional<LeagueKey> ParseLeagueKey(const std::string& hex) {
  // With the length settled first, i / 2 below stays under kKeyBytes and no digit is left without
  // its pair.
  if (hex.size() != 2 * kKeyBytes) return std::nullopt;
  LeagueKey key{};
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const char c = hex[i];
    int v = 0;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      return std::nullopt;
    // Two digits make one byte, the high one first: for "a7" the byte goes from 0 to 10, then to
    // 10 * 16 + 7 = 167. This relies on the key starting out zeroed.
    key[i / 2] = static_cast<uint8_t>(key[i / 2] * 16 + v);
  }
  return key;
}

namespace {

// Answers an error text, or nothing when the value was taken.
using Setter = std::function<std::optional<std::string>(LeagueConfig&, const std::string&)>;

struct Key {
  const char* name;
  // A repeatable key skips the "given twice" check in ParseLeagueConfig, so its setter has to deal
  // with duplicates itself.
  bool repeatable;
  Setter set;
};

std::optional<std::string> SetBoardId(std::string& field, const std::string& value) {
  // Upper-cased first because IsBoardId refuses small letters: "hub" is stored as "HUB". The field
  // keeps its old value when the id is refused.
  const std::string id = strings::UpperCopy(value);
  if (!IsBoardId(id)) return "a board id is 1 to 8 letters or digits";
  field = id;
  return std::nullopt;
}

std::optional<std::string> SetFolder(std::string& field, const std::string& value) {
  // Only an empty value is refused; whether the folder exists is not looked at here.
  if (value.empty()) return "a folder is needed";
  field = value;
  return std::nullopt;
}

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = {
      {"name", false,
       [](LeagueConfig& c, const std::string& v) -> std::optional<std::string> {
         if (v.empty() || v.size() > kLeagueNameCapacity)
           return "the league name is 1 to 20 characters";
         for (const char ch : v) {
           // Where char is signed, a byte of 128 or more would be negative and fail the test for
           // control characters; as unsigned it passes.
           const auto b = static_cast<unsigned char>(ch);
           if (b < 32 || b == 127 || ch == '@')
             return "the league name holds a character it may not";
         }
         c.Name = v;
         return std::nullopt;
       }},
      {"board", false,
       [](LeagueConfig& c, const std::string& v) { return SetBoardId(c.Board, v); }},
      {"hub", false, [](LeagueConfig& c, const std::string& v) { return SetBoardId(c.Hub, v); }},
      {"key", false,
       [](LeagueConfig& c, const std::string& v) -> std::optional<std::string> {
         const auto key = ParseLeagueKey(v);
         if (!key) return kNotAKey;
         c.Key = *key;
         return std::nullopt;
       }},
      {"inbound", false,
       [](LeagueConfig& c, const std::string& v) { return SetFolder(c.Inbound, v); }},
      {"outbound", false,
       [](LeagueConfig& c, const std::string& v) { return SetFolder(c.Outbound, v); }},
      {"resend_minutes", false,
       [](LeagueConfig& c, const std::string& v) -> std::optional<std::string> {
         int n = 0;
         for (const char ch : v) {
           // The limit is tested before each digit is added, so n never passes 525600 * 10 + 9 =
           // 5256009 and cannot overflow, however long the value is.
           if (ch < '0' || ch > '9' || n > kMostResendMinutes)
             return "minutes are a number from 1 to 525600";
           n = n * 10 + (ch - '0');
         }
         // Catches what the loop lets through: an empty value, 0, and a number that passes the
         // limit with its last digit, such as 525601.
         if (v.empty() || n < 1 || n > kMostResendMinutes)
           return "minutes are a number from 1 to 525600";
         c.ResendMinutes = n;
         return std::nullopt;
       }},
      {"member", true,
       [](LeagueConfig& c, const std::string& v) -> std::optional<std::string> {
         // The id ends at the first space or tab; more of them before the key are trimmed away.
         const auto space = v.find_first_of(" \t");
         if (space == std::string::npos) return "a member line is: member = ID KEY";
         std::string id;
         if (auto error = SetBoardId(id, v.substr(0, space))) return error;
         const auto key = ParseLeagueKey(strings::Trimmed(v.substr(space)));
         if (!key) return kNotAKey;
         // emplace keeps the first entry and reports the clash. Since ids are upper-cased by now,
         // "abc" and "ABC" count as the same member.
         if (!c.Members.emplace(id, *key).second) return "member " + id + " is named twice";
         return std::nullopt;
       }},
  };
  return keys;
}

// The table above with the mailer's settings added.
const std::vector<Key>& AllKeys() {
  // Built once, on the first call, and not changed afterwards, so pointers to its entries stay
  // valid.
  static const std::vector<Key> all = [] {
    std::vector<Key> keys = Keys();
    for (const char* name :
         {"transport", "ftn_address", "ftn_outbound", "ftn_zone", "ftn_flavour", "ftn_node"}) {
      // Each setter captures its own copy of this string, because the loop's variable is gone by
      // the time the setter runs. The entry's `name` can stay a bare pointer, as it points to a
      // literal.
      const std::string key = name;
      keys.push_back({name, key == "ftn_node", [key](LeagueConfig& c, const std::string& v) {
                        return SetMailerSetting(c.Mailer, key, v);
                      }});
    }
    return keys;
  }();
  return all;
}

}  // namespace

// Small letters are refused, so text typed by a person has to be upper-cased first, as SetBoardId
// does.
bool IsBoardId(const std::string& id) {
  if (id.empty() || id.size() > kBoardIdCapacity) return false;
  for (const char c : id) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Hands each setting to `take` in file order and stops at the first error, with the line's number
// in front. Settings taken before that line stay taken, so a caller should drop its half-filled
// result.
std::optional<std::string> ReadSettingLines(
    const std::string& text, const char* comments,
    const std::function<std::optional<std::string>(const std::string& key,
                                                   const std::string& value)>& take) {
  const std::string_view skipped = comments;
  std::size_t at = 0;
  int line_number = 0;
  while (at < text.size()) {
    auto end = text.find('\n', at);
    // A last line without a newline ends at the end of the text; `at` then moves past the size and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = strings::Trimmed(std::string_view(text).substr(at, end - at));
    at = end + 1;
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    ++line_number;
    // A comment character counts only at the start of a line; later in the line it is part of the
    // value.
    if (line.empty() || skipped.find(line[0]) != std::string_view::npos) continue;
    const std::string where = "line " + std::to_string(line_number) + ": ";
    // The first "=" divides the line, so "name = a=b" gives the value "a=b".
    const auto eq = line.find('=');
    if (eq == std::string::npos) return where + "not a key = value line";
    const std::optional<std::string> refused =
        take(strings::Trimmed(std::string_view(line).substr(0, eq)),
             strings::Trimmed(std::string_view(line).substr(eq + 1)));
    if (refused) return where + *refused;
  }
  return std::nullopt;
}

// Fills a local configuration line by line, then checks what no single line can show: missing
// keys, ids that do not fit the role, and the mailer's settings against the boards it has to
// reach. Config is set only at the very end, so every error leaves it empty.
LeagueConfigResult ParseLeagueConfig(const std::string& text, LeagueRole role) {
  LeagueConfigResult result;
  LeagueConfig config;
  // Serves two checks: a key given twice while reading, and a needed key that is missing
  // afterwards.
  std::set<std::string> seen;
  const auto refused = ReadSettingLines(
      text, "#;",
      [&](const std::string& key_name, const std::string& value) -> std::optional<std::string> {
        std::string name = key_name;
        for (char& c : name) {
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        const Key* key = nullptr;
        for (const Key& k : AllKeys()) {
          if (name == k.name) key = &k;
        }
        if (key == nullptr) return "unknown key \"" + name + "\"";
        // Repeatable keys never get into `seen`, because the test stops before the insert. That is
        // why member lines are checked through config.Members below and not through `needed`.
        if (!key->repeatable && !seen.insert(name).second) return "\"" + name + "\" is given twice";
        return key->set(config, value);
      });
  if (refused) {
    result.Error = "league.cfg " + *refused;
    return result;
  }
  std::vector<const char*> needed = {"name", "board", "hub", "inbound", "outbound"};
  // The role has to be settled before the key list is completed. With neither id given the two are
  // equal and this picks Hub, but the missing lines are still reported below.
  if (role == LeagueRole::Either)
    role = config.Board == config.Hub ? LeagueRole::Hub : LeagueRole::Member;
  const bool for_hub = role == LeagueRole::Hub;
  if (!for_hub) needed.push_back("key");
  for (const char* k : needed) {
    if (!seen.count(k)) {
      result.Error = std::string("league.cfg: no \"") + k + "\" line";
      return result;
    }
  }
  if (for_hub && config.Members.empty()) {
    result.Error = "league.cfg: the hub needs a \"member\" line for each board";
    return result;
  }
  // A role worked out from the ids passes this test and the next; they catch a role the caller
  // asked for that does not fit the file.
  if (for_hub && config.Board != config.Hub) {
    result.Error = "league.cfg: the hub's board id and hub id differ";
    return result;
  }
  if (!for_hub && config.Board == config.Hub) {
    result.Error = "league.cfg: this board's id is the hub's (run the hub with --hub)";
    return result;
  }
  // A member exchanges packets with the hub alone, the hub with each of its members.
  std::vector<std::string> peers = {config.Hub};
  if (for_hub) {
    peers.clear();
    for (const auto& [member, key] : config.Members) peers.push_back(member);
  }
  if (auto error = CheckMailerSettings(config.Mailer, peers)) {
    result.Error = *error;
    return result;
  }
  result.Config = std::move(config);
  return result;
}

LeagueConfigResult LoadLeagueConfig(LeagueRole role, const std::string& dir) {
  LeagueConfigResult result;
  const std::string path =
      platform::ResolvePath(dir.empty() ? kLeagueConfigName : dir + "/" + kLeagueConfigName);
  // A missing file is told apart from a bad one, so the caller can say that the board is in no
  // league.
  if (!platform::FileExists(path)) {
    result.Missing = true;
    return result;
  }
  // Checked before the file is read: when others may read it, its contents are not used at all.
  if (!platform::IsPrivateToOwner(path)) {
    result.Error =
        "league.cfg may be read by other users of this machine; it holds the league "
        "key (chmod 600 league.cfg)";
    return result;
  }
  bool too_big = false;
  auto text = platform::ReadWholeFile(path, kMostConfigBytes, too_big);
  // An empty answer covers two failures, which `too_big` tells apart.
  if (!text) {
    result.Error = too_big ? "league.cfg is too big" : "league.cfg cannot be read";
    return result;
  }
  result = ParseLeagueConfig(*text, role);
  std::fill(text->begin(), text->end(), '\0');
  return result;
}

}  // namespace vorlan::league
