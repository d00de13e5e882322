// Planning and writing the files of `vorlan league init`.
#include "league/league_init.h"

#include <iostream>
#include <map>
#include <set>

#include "league/ftn_address.h"
#include "league/league_config.h"
#include "league/mailer_settings.h"
#include "platform/outbound_files.h"
#include "platform/secrets.h"
#include "strings/letter_case.h"
#include "strings/trim.h"

namespace vorlan::league {

namespace {

// With 62 possible characters in each place, 20 of them give about 119 bits.
constexpr std::size_t kPasswordChars = 20;
constexpr std::size_t kMostJoinFileBytes = 4096;
// Follows the member's id, as in LAIR.join. The id has passed IsBoardId by then, so the file name
// can hold no slash or dot of its own.
constexpr const char* kJoinExtension = ".join";

// One member as PlanHub gathers it. The key and password are made once here and then copied into
// both the hub's files and the member's joining file, which is what makes the two sides agree.
struct Member {
  std::string id;
  FtnAddress address;
  std::string key;       // 64 hex digits
  std::string password;  // the binkd session password
};

struct Options {
  bool hub = false;
  std::string join;
  // Keys are kept without their dashes: ParseOptions cuts two characters, so --ftn-address is
  // looked up as "ftn-address".
  std::map<std::string, std::string> values;  // --board, --name, ...
  std::vector<std::string> members;           // ID=ADDRESS
};

// One word binkd.cfg can hold: printable, no space, quote or comment sign.
bool IsWord(const std::string& s) {
  if (s.empty() || s.size() > 255) return false;
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (b <= 32 || b >= 127 || c == '"' || c == '#') return false;
  }
  return true;
}

// Answers the reason for a refusal, or nothing when the name will do. The length is counted in
// bytes, so an accented letter in UTF-8 uses up two of the 20.
std::optional<std::string> CheckName(const std::string& name) {
  if (name.empty() || name.size() > kLeagueNameCapacity)
    return "the league name is 1 to 20 characters";
  for (char c : name) {
    // As unsigned, bytes from 128 up pass the test below; as a signed char they would be negative
    // and be refused as control characters.
    auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || c == '@') return "the league name holds a character it may not";
  }
  return std::nullopt;
}

std::optional<std::string> CheckFolder(const std::string& option, const std::string& dir) {
  // IsWord comes first because it refuses an empty string, on which front() may not be called.
  if (!IsWord(dir) || dir.front() != '/') {
    return "--" + option + " is a full path without spaces: " + dir;
  }
  return std::nullopt;
}

// Two digits per byte, the high half first: 0x3f becomes "3f". A source that gives fewer or more
// bytes than asked yields no key at all, and PlanHub then gives up the whole plan.
std::optional<std::string> NewKey(const RandomSource& random) {
  std::string bytes = random(kKeyBytes);
  if (bytes.size() != kKeyBytes) return std::nullopt;
  static const char* const kHex = "0123456789abcdef";
  std::string hex;
  for (char b : bytes) {
    auto v = static_cast<unsigned char>(b);
    hex += kHex[v >> 4];
    hex += kHex[v & 15];
  }
  return hex;
}

// Letters and digits only, each of the 62 equally likely.
std::optional<std::string> NewPassword(const RandomSource& random) {
  static const char* const kChars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string password;
  // One batch of 20 bytes is often not enough, since some are dropped below, so further batches
  // are drawn until the password is full. An empty batch ends the attempt instead of looping for
  // ever.
  while (password.size() < kPasswordChars) {
    std::string bytes = random(kPasswordChars);
    if (bytes.empty()) return std::nullopt;
    for (char b : bytes) {
      auto v = static_cast<unsigned char>(b);
      // 248 is 4 times 62, so each character has exactly four byte values. Without the limit, 248
      // to 255 would give A to H a fifth. Byte 70, for example, gives 70 % 62 = 8, the letter I.
      // The size test drops what a batch has left over.
      if (v < 248 && password.size() < kPasswordChars) password += kChars[v % 62];
    }
  }
  return password;
}

// A refused plan carries only its error. RunLeagueInit knows a refusal by that text not being
// empty, so `why` must say something.
InitPlan Fail(const std::string& why) {
  InitPlan plan;
  plan.error = why;
  return plan;
}

// Fills `o` and answers why the arguments are refused, if they are. It checks only which options
// are given and whether they go together; the values themselves are judged later, by the planning
// functions.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& o) {
  static const std::set<std::string> kValued = {
      "--board", "--name", "--ftn-address", "--host", "--inbound", "--outbound", "--ftn-outbound"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--hub") {
      o.hub = true;
      continue;
    }
    if (a != "--join" && a != "--member" && !kValued.contains(a)) {
      return "unknown option " + a;
    }
    if (i + 1 >= args.size()) return "" + a + " needs a value";
    // Stepping `i` here keeps the value from being read as an option on the next round.
    const std::string& v = args[++i];
    if (a == "--join") {
      o.join = v;
    } else if (a == "--member") {
      // --member may be repeated, once per board, unlike the options kept in `values`.
      o.members.push_back(v);
    } else if (!o.values.emplace(a.substr(2), v).second) {
      return "" + a + " is given twice";
    }
  }
  // From here on exactly one of the two roles is chosen: --hub, or --join with a file.
  if (o.hub && !o.join.empty()) return "--hub and --join do not go together";
  if (!o.hub && o.join.empty()) {
    return "--hub starts a league, --join FILE joins one";
  }
  // A joining board may still give its name and its three folders. The rest comes from the hub's
  // file, and a second source could contradict it.
  if (!o.hub && (!o.members.empty() || o.values.contains("host") || o.values.contains("board") ||
                 o.values.contains("ftn-address"))) {
    return "the joining file gives the board, its address and the hub's";
  }
  return std::nullopt;
}

// The value of an option, else the answer to its question.
std::optional<std::string> Value(Options& o, const std::string& option, const std::string& question,
                                 const Ask& ask) {
  auto it = o.values.find(option);
  if (it != o.values.end()) return it->second;
  std::optional<std::string> answer = ask(question);
  // End of input, which is not the same as an empty answer: that one goes on to the caller's
  // check.
  if (!answer) return std::nullopt;
  return strings::Trimmed(*answer);
}

// The part of league.cfg that both roles share; each planner puts its own lines around it. Only
// the flavour differs: "hold" on the hub, whose mail waits for the member's call, and "normal" on
// a member, which calls the hub.
std::string FolderLines(const std::string& inbox, const std::string& spool,
                        const std::string& ftn_outbound, const FtnAddress& own,
                        const char* flavour) {
  return "inbound = " + inbox + "\noutbound = " + spool +
         "\ntransport = binkley\nftn_address = " + FormatFtnAddress(own) +
         "\nftn_outbound = " + ftn_outbound + "\nftn_flavour = " + flavour + "\n";
}

// The binkd lines with every password replaced, for the screen.
std::string Shown(std::string lines, const std::vector<std::string>& passwords) {
  // The password is sought with a blank on each side, so the same characters inside a longer word
  // are left alone.
  for (const std::string& p : passwords) {
    for (std::size_t at = lines.find(" " + p + " "); at != std::string::npos;
         at = lines.find(" " + p + " ")) {
      // `at` is the blank before the password, so the replacement begins one further on and both
      // blanks stay.
      lines.replace(at + 1, p.size(), kPasswordShown);
    }
  }
  return lines;
}

// key = value lines of a joining file; unknown keys are refused.
std::optional<std::string> ReadJoinFile(const std::string& text,
                                        std::map<std::string, std::string>& values) {
  // Each of these keys is required, and PlanHub writes exactly these. A key added or renamed here
  // must change there too.
  static const std::set<std::string> kKeys = {
      "board", "hub", "key", "ftn_address", "ftn_node", "hub_host", "session_password"};
  auto error = ReadSettingLines(
      text, "#",
      [&](const std::string& key, const std::string& value) -> std::optional<std::string> {
        if (!kKeys.contains(key)) return "unknown key \"" + key + "\"";
        // emplace keeps the first value and reports the second, so a repeated key cannot silently
        // replace an earlier one.
        if (!values.emplace(key, value).second) return "\"" + key + "\" is given twice";
        return std::nullopt;
      });
  if (error) return error;
  // A missing key has no line to name, so this message comes without a number. The set is sorted,
  // so the first one missing in alphabetical order is reported.
  for (const std::string& k : kKeys) {
    if (!values.contains(k)) return "no \"" + k + "\" line";
  }
  return std::nullopt;
}

// Settles the hub's own details first, then its members, and only then builds the texts. Each
// answer is checked before the next question is put. Nothing is written to disk here: the files
// are returned in the plan.
InitPlan PlanHub(Options& o, const Ask& ask, const RandomSource& random, const std::string& inbox,
                 const std::string& spool, const std::string& ftn_outbound) {
  auto board = Value(o, "board", "The hub's board id (1 to 8 letters or digits): ", ask);
  // IsBoardId takes capitals only, so the answer is raised first: `hub` passes as HUB.
  if (!board || !IsBoardId(strings::UpperCopy(*board)))
    return Fail("a board id is 1 to 8 letters or digits");
  const std::string hub = strings::UpperCopy(*board);
  auto name = Value(o, "name", "The hub's league name (1 to 20 characters): ", ask);
  if (!name) return Fail("the league name is 1 to 20 characters");
  if (auto e = CheckName(*name)) return Fail(*e);
  auto address = Value(o, "ftn-address", "The hub's FTN address (zone:net/node): ", ask);
  if (!address) return Fail("the hub needs an FTN address");
  FtnAddressParse own = ParseFtnAddress(*address);
  if (!own.address) return Fail(own.error);
  auto host = Value(o, "host", "The host (and :port) members call: ", ask);
  if (!host || !IsWord(*host))
    return Fail("the hub's host is one word, such as hub.example.org:24554");
  // Members are asked for only when none came as options. An empty line or the end of input closes
  // the list.
  if (o.members.empty()) {
    while (auto m = ask("A member: ID=zone:net/node (an empty line when all are given): ")) {
      if (strings::Trimmed(*m).empty()) break;
      o.members.push_back(strings::Trimmed(*m));
    }
  }
  if (o.members.empty()) return Fail("a league needs a member (--member ID=zone:net/node)");

  std::vector<Member> members;
  // Begins with the hub's own address, so a member placed there is refused like any other double.
  // Addresses are compared as FormatFtnAddress writes them, not as they were typed.
  std::set<std::string> addresses = {FormatFtnAddress(*own.address)};
  for (const std::string& m : o.members) {
    // Split at the first equals sign: `lair=1:2/3` gives the id LAIR and the address 1:2/3.
    std::size_t eq = m.find('=');
    if (eq == std::string::npos) return Fail("a member is ID=zone:net/node: " + m);
    Member member;
    member.id = strings::UpperCopy(m.substr(0, eq));
    if (!IsBoardId(member.id) || member.id == hub) {
      return Fail("a member's id is 1 to 8 letters or digits, not the hub's: " + m);
    }
    FtnAddressParse a = ParseFtnAddress(m.substr(eq + 1));
    if (!a.address) return Fail(a.error);
    member.address = *a.address;
    if (!addresses.insert(FormatFtnAddress(member.address)).second) {
      return Fail("two boards at " + FormatFtnAddress(member.address));
    }
    for (const Member& other : members) {
      if (other.id == member.id) return Fail("member " + member.id + " is named twice");
    }
    // Drawn anew for each member, so no member holds the key or password of another.
    auto key = NewKey(random);
    auto password = NewPassword(random);
    if (!key || !password) return Fail("no random bytes for the keys");
    member.key = *key;
    member.password = *password;
    members.push_back(member);
  }

  // Used only to tell BinkdLines the hub's address and outbound folder; league.cfg gets its mailer
  // lines as text.
  MailerSettings mailer;
  mailer.Address = *own.address;
  mailer.Outbound = ftn_outbound;
  std::vector<BinkdLink> links;
  std::vector<std::string> passwords;
  // The hub's file has no `key` line: its keys stand in the `member` lines added below.
  std::string config = "# League settings of the hub " + hub +
                       ", written by vorlan league init. Secret: keep it mode 0600.\n"
                       "name = " +
                       *name + "\nboard = " + hub + "\nhub = " + hub + "\n" +
                       FolderLines(inbox, spool, ftn_outbound, *own.address, "hold");
  InitPlan plan;
  // One pass writes the member into the hub's settings, the binkd links and the joining file, so
  // all three carry the same key, password and address.
  for (const Member& m : members) {
    config += "member = " + m.id + " " + m.key + "\nftn_node = " + m.id + " " +
              FormatFtnAddress(m.address) + "\n";
    // "-" stands where the host would be: the hub has no host to call for a member and waits to be
    // called.
    links.push_back({m.address, "-", m.password});
    passwords.push_back(m.password);
    // Seen from the member's side: `ftn_address` is the member's own and `ftn_node` names the hub,
    // the reverse of the hub's league.cfg.
    plan.files.push_back({m.id + kJoinExtension,
                          "# Joining file of board " + m.id + " in the league of hub " + hub +
                              ". Secret: for that board's sysop only.\n"
                              "board = " +
                              m.id + "\nhub = " + hub + "\nkey = " + m.key + "\nftn_address = " +
                              FormatFtnAddress(m.address) + "\nftn_node = " + hub + " " +
                              FormatFtnAddress(*own.address) + "\nhub_host = " + *host +
                              "\nsession_password = " + m.password + "\n"});
  }
  const std::string lines = BinkdLines(mailer, inbox, links);
  // Put in front of the joining files; RunLeagueInit writes the files, and the message lists them,
  // in this order.
  plan.files.insert(plan.files.begin(), {{"league.cfg", config}, {kBinkdIncludeName, lines}});
  std::string names;
  for (const InitFile& f : plan.files) names += (names.empty() ? "" : ", ") + f.name;
  plan.shown = "Wrote " + names +
               " (mode 0600).\nGive each .join file to that board's sysop only: it holds the "
               "board's league key and session password.\n";
  plan.shown += std::string("Lines for binkd.cfg (") + kBinkdIncludeName +
                " has them with the session passwords):\n" + Shown(lines, passwords);
  return plan;
}

// Takes nearly everything from the joining file and checks it before asking for the name, so a bad
// file is refused without a question. Refusals that concern the file begin with its name.
InitPlan PlanMember(Options& o, const Ask& ask, const std::string& join_text,
                    const std::string& inbox, const std::string& spool,
                    const std::string& ftn_outbound) {
  std::map<std::string, std::string> j;
  if (auto e = ReadJoinFile(join_text, j)) return Fail(o.join + ": " + *e);
  // ReadJoinFile has made sure that every key is there, so the lookups by [] in this function
  // never add an empty value.
  const std::string board = strings::UpperCopy(j["board"]);
  const std::string hub = strings::UpperCopy(j["hub"]);
  if (!IsBoardId(board) || !IsBoardId(hub) || board == hub) {
    return Fail(o.join + ": the board and hub are two ids of 1 to 8 letters or digits");
  }
  // Parsed only as a check; the text of the key is what goes into league.cfg.
  if (!ParseLeagueKey(j["key"])) return Fail(o.join + ": the key is 64 hexadecimal digits");
  FtnAddressParse own = ParseFtnAddress(j["ftn_address"]);
  if (!own.address) return Fail(o.join + ": " + own.error);
  MailerSettings mailer;
  // Puts the hub's id and address into mailer.Nodes, from the same kind of value that league.cfg
  // holds.
  if (auto e = SetMailerSetting(mailer, "ftn_node", j["ftn_node"])) return Fail(o.join + ": " + *e);
  // Must come before at(), which throws when the id is not there.
  if (!mailer.Nodes.contains(hub)) return Fail(o.join + ": the ftn_node line is not the hub's");
  const FtnAddress hub_address = mailer.Nodes.at(hub);
  if (hub_address == *own.address) return Fail(o.join + ": the board and the hub share an address");
  const std::string password = j["session_password"];
  if (!IsWord(j["hub_host"]) || !IsWord(password)) {
    return Fail(o.join + ": the hub's host and the session password are one word each");
  }
  auto name = Value(o, "name", "This board's league name (1 to 20 characters): ", ask);
  if (!name) return Fail("the league name is 1 to 20 characters");
  if (auto e = CheckName(*name)) return Fail(*e);

  mailer.Address = *own.address;
  mailer.Outbound = ftn_outbound;
  // A single link, to the hub, with a real host this time, since this board does the calling.
  const std::string lines = BinkdLines(mailer, inbox, {{hub_address, j["hub_host"], password}});
  InitPlan plan;
  plan.files = {
      {"league.cfg", "# League settings of board " + board +
                         ", written by vorlan league init. Secret: keep it mode 0600.\n"
                         "name = " +
                         *name + "\nboard = " + board + "\nhub = " + hub + "\nkey = " + j["key"] +
                         "\n" + FolderLines(inbox, spool, ftn_outbound, *own.address, "normal") +
                         "ftn_node = " + hub + " " + FormatFtnAddress(hub_address) + "\n"},
      {kBinkdIncludeName, lines}};
  plan.shown = "Wrote league.cfg and " + std::string(kBinkdIncludeName) +
               " (mode 0600).\nLines for binkd.cfg (" + kBinkdIncludeName +
               " has them with the session password):\n" + Shown(lines, {password}) + o.join +
               " is not needed any more: delete it.\n";
  return plan;
}

}  // namespace

// Reaches the user, the random source and the joining file only through the functions handed in,
// and leaves writing to the caller. Options and folders are checked before either planner runs, so
// a mistake there costs no answered questions.
InitPlan PlanLeagueInit(
    const std::vector<std::string>& args, const Ask& ask, const RandomSource& random,
    const std::function<std::optional<std::string>(const std::string&)>& read_file) {
  Options o;
  if (auto e = ParseOptions(args, o)) return Fail(*e);
  const std::string inbox =
      o.values.contains("inbound") ? o.values["inbound"] : kDefaultLeagueInbox;
  const std::string spool =
      o.values.contains("outbound") ? o.values["outbound"] : kDefaultLeagueSpool;
  const std::string ftn_outbound =
      o.values.contains("ftn-outbound") ? o.values["ftn-outbound"] : kDefaultFtnOutbound;
  // The defaults go through the same check as folders given by option.
  for (const auto& [option, dir] : {std::pair{"inbound", inbox}, std::pair{"outbound", spool},
                                    std::pair{"ftn-outbound", ftn_outbound}}) {
    if (auto e = CheckFolder(option, dir)) return Fail(*e);
  }
  if (o.hub) return PlanHub(o, ask, random, inbox, spool, ftn_outbound);
  std::optional<std::string> join = read_file(o.join);
  if (!join) return Fail("cannot read the joining file " + o.join);
  return PlanMember(o, ask, *join, inbox, spool, ftn_outbound);
}

// Plans everything, then looks for files in the way, then writes. The result is the exit code: 0
// when all files are written, 1 otherwise.
int RunLeagueInit(const std::vector<std::string>& args) {
  auto ask = [](const std::string& question) -> std::optional<std::string> {
    std::cout << question << std::flush;
    std::string line;
    // An empty line is still an answer; only a failed read, as at end of input, gives nothing.
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
  };
  auto read_file = [](const std::string& path) {
    return platform::ReadSmallFile(path, kMostJoinFileBytes);
  };
  InitPlan plan = PlanLeagueInit(args, ask, platform::RandomBytes, read_file);
  if (!plan.error.empty()) {
    std::cerr << "vorlan league init: " << plan.error << "\n";
    return 1;
  }
  // All names are checked before the first is written, so one file in the way stops the run with
  // the directory unchanged. An existing league.cfg, with the keys in it, is therefore kept.
  for (const InitFile& f : plan.files) {
    if (platform::PathExists(f.name)) {
      std::cerr << "vorlan league init: " << f.name
                << " is there already; nothing was written (move it away first)\n";
      return 1;
    }
  }
  std::vector<std::string> written;
  for (const InitFile& f : plan.files) {
    std::string error = platform::WriteNewPrivateFile(f.name, f.text);
    if (!error.empty()) {
      // Takes back this run's earlier files: if the third fails, the first two go. The failed one
      // is not in `written`, so it is not removed here.
      for (const std::string& w : written) platform::RemovePrivateFile(w);
      std::cerr << "vorlan league init: " << error << "; nothing was written\n";
      return 1;
    }
    written.push_back(f.name);
  }
  // Comes last because the text says the files were written.
  std::cout << plan.shown;
  return 0;
}

}  // namespace vorlan::league
