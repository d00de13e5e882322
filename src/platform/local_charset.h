// Which character set the sysop's local screen shows: the door's CP437 bytes
// as they are, or translated to UTF-8 (AppendCp437AsUtf8). Today's terminals
// are UTF-8, so UTF-8 is the answer unless something says otherwise.
#pragma once

#include <string>

namespace vorlan::platform {

// What the environment tells about the local screen.
struct LocaleFacts {
  std::string Override;    // VORLAN_LOCAL_CHARSET: "cp437" or "utf-8"
  std::string LocaleName;  // the first set of LC_ALL, LC_CTYPE, LANG
  bool Installed = false;  // the C library knows that locale
  std::string Codeset;     // nl_langinfo(CODESET) of it, when installed
};

// The rule: the override decides; else a locale name holding "UTF-8" or
// "utf8", or an installed locale whose codeset is UTF-8, means UTF-8; an
// installed locale other than C/POSIX with another codeset means raw bytes;
// anything else (no locale, C, a locale that is not installed) means UTF-8.
bool ShowsUtf8(const LocaleFacts& facts);

// The facts of this process's environment. Sets the C library's LC_CTYPE
// from the environment as a side effect.
LocaleFacts CurrentLocaleFacts();

inline bool LocalScreenIsUtf8() {
  return ShowsUtf8(CurrentLocaleFacts());
}

}  // namespace vorlan::platform
