// The local screen's character set, from the environment.
#include "platform/local_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

namespace vorlan::platform {

namespace {

// Folds A-Z by arithmetic, so the result does not depend on the locale that CurrentLocaleFacts
// sets.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool NamesUtf8(const std::string& name) {
  const std::string lower = Lower(name);
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// An unset variable and one set to nothing both give an empty string, which the search in
// CurrentLocaleFacts relies on.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

bool ShowsUtf8(const LocaleFacts& facts) {
  const std::string override_name = Lower(facts.Override);
  // An override that is neither cp437 nor a UTF-8 name is ignored, and the locale decides.
  if (override_name == "cp437") return false;
  if (NamesUtf8(override_name)) return true;
  if (NamesUtf8(facts.LocaleName)) return true;
  if (facts.Installed) {
    if (NamesUtf8(facts.Codeset)) return true;
    const bool plain =
        facts.LocaleName.empty() || facts.LocaleName == "C" || facts.LocaleName == "POSIX";
    // The C locale's codeset is ASCII; only a real locale names a charset.
    if (!plain && !facts.Codeset.empty() && facts.Codeset != "ANSI_X3.4-1968") return false;
  }
  return true;
}

LocaleFacts CurrentLocaleFacts() {
  LocaleFacts facts;
  facts.Override = Env("VORLAN_LOCAL_CHARSET");
  // This is the C library's own order of precedence, so the name found belongs to the locale that
  // setlocale picks below.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    facts.LocaleName = Env(name);
    if (!facts.LocaleName.empty()) break;
  }
  // Must precede nl_langinfo, which reports on the locale in force. When setlocale refuses, the
  // old locale stays, so its codeset is not recorded.
  facts.Installed = std::setlocale(LC_CTYPE, "") != nullptr;
  if (facts.Installed) {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr) facts.Codeset = codeset;
  }
  return facts;
}

}  // namespace vorlan::platform
