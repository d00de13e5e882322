// Parsing the door's options.
#include "driver/command_line.h"

#include <optional>

namespace vorlan::driver {

namespace {

// A whole decimal number from `lowest` to `highest`, or nothing.
std::optional<long> PlainNumber(const std::string& text, long highest, long lowest = 1) {
  // Nine digits give at most 999999999, which fits even a 32-bit long, so the loop cannot
  // overflow. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    // One character that is not a digit refuses the whole text, so a sign, a blank or a unit is
    // never skipped: "-5" and "8m" both give nothing.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// HOST:PORT with a host and a port number, the last colon splitting them;
// ",telnet" may follow for a board that speaks telnet on that port.
bool IsHostAndPort(std::string text) {
  const std::string telnet = ",telnet";
  // The comparison is strict, so at least one character is left once the suffix is cut off.
  if (text.size() > telnet.size() &&
      text.compare(text.size() - telnet.size(), telnet.size(), telnet) == 0) {
    // Only this by-value copy is shortened; the string the caller passed keeps its ",telnet".
    text.resize(text.size() - telnet.size());
  }
  std::size_t colon = text.rfind(':');
  // A colon at index 0 means an empty host. The default lower limit of 1 also refuses port 0, so
  // "h:1" passes while ":23", "h:0" and "h:70000" fail.
  return colon != std::string::npos && colon > 0 && PlainNumber(text.substr(colon + 1), 65535);
}

// The caller's character set by name, in any letter case: cp437, or utf-8
// (also utf8). True for UTF-8, false for CP437, nothing for another name.
std::optional<bool> CharsetIsUtf8(std::string name) {
  for (char& c : name) {
    // Only the letters A to Z are folded, by arithmetic, so the result does not depend on the
    // locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (name == "cp437") return false;
  if (name == "utf-8" || name == "utf8") return true;
  return std::nullopt;
}

}  // namespace

// Reads the arguments once from left to right, and a repeated option that takes a value keeps the
// last one. The first bad option ends the parse. Checks that depend on several options, or on an
// option being absent, wait until the loop is over, so the order of the options does not matter to
// them.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& charset_env) {
  CommandLine cl;
  bool charset_given = false;
  // Returns a copy of the result as filled so far, so after an error only What and Error should be
  // relied on.
  auto refuse = [&cl](std::string why) {
    cl.What = CommandLine::Action::Error;
    cl.Error = std::move(why);
    return cl;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An argument with a single dash counts as a word.
    if (arg.rfind("--", 0) != 0) {
      cl.Words.push_back(arg);
      continue;
    }
    // Both "--node 3" and "--node=3".
    std::optional<std::string> inline_value;
    // The first "=" splits, so a value may hold further ones. "--node=" gives an empty value,
    // which is not the same as having none.
    if (std::size_t eq = arg.find('='); eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    // Taking the following argument advances the loop's own index, so that argument is not read
    // again as a word or an option. Call this at most once per option, and not for flags. The next
    // argument is taken even when it starts with dashes: "--drop-file --stdio" makes "--stdio" the
    // path.
    auto value = [&]() -> std::optional<std::string> {
      if (inline_value) return inline_value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };

    if (arg == "--help" || arg == "--version") {
      // Flags look at inline_value directly, because value() would swallow the word after them.
      if (inline_value) return refuse("option " + arg + " takes no value");
      // The first of the two decides; nothing else on the line matters then.
      if (cl.What == CommandLine::Action::Run) {
        cl.What = arg == "--help" ? CommandLine::Action::Help : CommandLine::Action::Version;
      }
    } else if (arg == "--stdio") {
      if (inline_value) return refuse("option --stdio takes no value");
      cl.Stdio = true;
    } else if (arg == "--local") {
      if (inline_value) return refuse("option --local takes no value");
      cl.Local = true;
    } else if (arg == "--time-left") {
      std::optional<std::string> text = value();
      if (!text) return refuse("option --time-left needs the minutes the caller has left");
      // The lower limit is 0 here, since a caller may have no minutes left; -1 in TimeLeft is what
      // marks the option as not given.
      std::optional<long> minutes = PlainNumber(*text, kMaxTimeLeft, 0);
      if (!minutes) {
        return refuse("option --time-left: \"" + *text +
                      "\" is not a number of minutes from 0 to " + std::to_string(kMaxTimeLeft));
      }
      cl.TimeLeft = static_cast<int>(*minutes);
    } else if (arg == "--drop-file") {
      std::optional<std::string> path = value();
      // An empty DropFile stands for no option at all, so an empty path is refused instead of
      // being stored.
      if (!path || path->empty()) return refuse("option --drop-file needs the drop file's path");
      cl.DropFile = *path;
    } else if (arg == "--node") {
      std::optional<std::string> text = value();
      if (!text) return refuse("option --node needs the node number");
      std::optional<long> node = PlainNumber(*text, kMaxNodeNumber);
      if (!node) {
        return refuse("option --node: \"" + *text + "\" is not a node number from 1 to " +
                      std::to_string(kMaxNodeNumber));
      }
      cl.Node = static_cast<int>(*node);
    } else if (arg == "--connect") {
      std::optional<std::string> target = value();
      if (!target) return refuse("option --connect needs HOST:PORT");
      // An empty target fails this test too, so a non-empty Connect reliably means the option was
      // given; the checks after the loop depend on that.
      if (!IsHostAndPort(*target)) {
        return refuse("option --connect: \"" + *target + "\" is not HOST:PORT");
      }
      cl.Connect = *target;
    } else if (arg == "--caller-charset") {
      std::optional<std::string> name = value();
      if (!name) return refuse("option --caller-charset needs cp437 or utf-8");
      std::optional<bool> utf8 = CharsetIsUtf8(*name);
      if (!utf8) {
        return refuse("option --caller-charset: \"" + *name + "\" is not cp437 or utf-8");
      }
      // CallerUtf8 is false both by default and for cp437, so this flag is needed to keep the
      // environment from overriding an explicit cp437.
      charset_given = true;
      cl.CallerUtf8 = *utf8;
    } else {
      // The message uses args[i], not arg, which has lost any "=value" by now.
      return refuse("unknown option " + args[i]);
    }
  }
  // With the option given, the variable is not even examined, so a bad name in it does no harm
  // then.
  if (!charset_given && !charset_env.empty()) {
    std::optional<bool> utf8 = CharsetIsUtf8(charset_env);
    if (!utf8) {
      return refuse("VORLAN_CALLER_CHARSET: \"" + charset_env + "\" is not cp437 or utf-8");
    }
    cl.CallerUtf8 = *utf8;
  }
  // Conflicts matter only to a call that will run: "--stdio --connect h:1 --help" still gives the
  // help.
  if (cl.Stdio && !cl.Connect.empty() && cl.What == CommandLine::Action::Run) {
    return refuse("options --stdio and --connect name two different lines: give one");
  }
  // Stdio and Connect cannot both be set here in a run, as the check above has returned, so the
  // message names the one that was given.
  if (cl.Local && (cl.Stdio || !cl.Connect.empty()) && cl.What == CommandLine::Action::Run) {
    return refuse(std::string("option --local is a call without a line: it goes with neither ") +
                  (cl.Stdio ? "--stdio" : "--connect"));
  }
  return cl;
}

// The list is written by hand: an option added to ParseCommandLine must be added here as well. The
// pieces join into one string, so each needs its own line end.
std::string UsageText() {
  return "usage: vorlan [OPTION]... [WORD]...     or: vorlan check|league --help\n"
         "The VORLAN hangman door, for one caller; start it in the door's directory.\n"
         "\n"
         "  --drop-file PATH     the drop file to read instead of line 1 of vorlan.cfg;\n"
         "                       DORINFO*.DEF, DOOR.SYS, DOOR32.SYS or CURRUSER* by name\n"
         "  --node N             node N: shared files locked, the node's own drop file\n"
         "  --stdio              the caller's line is standard input and output\n"
         "  --connect HOST:PORT  the caller's line is a TCP connection to HOST:PORT\n"
         "                       (HOST:PORT,telnet when the board speaks telnet there)\n"
         "  --local              a local call, whatever line the drop file names\n"
         "  --time-left MINUTES  the caller's minutes left, not the drop file's\n"
         "  --caller-charset CS  the caller's terminal: cp437 (the default) or utf-8\n"
         "  --help, --version    this text; the version\n"
         "\n"
         "Words, in any order and case: 2NODE (node 2; NODE alone only locks),\n"
         "  FOSSIL or FOSSILU (the FOSSIL driver; U releases it at the end),\n"
         "  NAME.CFG (another configuration file), SETUP (the setup utility).\n"
         "\n"
         "Environment: VORLAN_COM1 .. VORLAN_COM4 map COM n to a device (default\n"
         "  /dev/ttyS<n-1>), to stdio, or to tcp:HOST:PORT[,telnet].\n"
         "  VORLAN_CALLER_CHARSET: cp437 or utf-8, as --caller-charset (which wins).\n"
         "  VORLAN_LOCAL_CHARSET: cp437 sends the sysop's screen raw CP437 bytes,\n"
         "  UTF-8 translates it to UTF-8 whatever the locale; unset, UTF-8 unless the\n"
         "  locale LC_ALL, LC_CTYPE or LANG names is installed with another charset.\n"
         "  PATH: vorlan.cfg (or NAME.CFG) and the data files are looked for in the\n"
         "  current directory, then along PATH, in any letter case. See vorlan(6).\n";
}

// Starting with a std::string lets the other pieces be appended with +, which two plain literals
// would not allow.
std::string VersionText() {
  return std::string("vorlan ") + VORLAN_VERSION + "\n";
}

}  // namespace vorlan::driver
