// Telling a drop file's kind by its name, and reading it with its reader.
#include "doorkit/drop_kind.h"

#include <cstddef>

#include "doorkit/door_sys.h"
#include "doorkit/drop_files.h"
#include "strings/letter_case.h"

namespace vorlan::doorkit {

namespace {

bool Contains(const std::string& s, const char* what) {
  return s.find(what) != std::string::npos;
}

}  // namespace

// Matching is case-sensitive, so the path must arrive in upper case. The first match wins:
// /CURRUSER/DOOR.SYS gives CurrUser. DOOR32.SYS does not contain DOOR.SYS, so those two cannot be
// confused.
DropKind KindOfLine(const std::string& path) {
  if (Contains(path, "CURRUSER")) return DropKind::CurrUser;
  if (Contains(path, "DORINFO1.DEF")) return DropKind::DorInfo;
  if (Contains(path, "DOOR32.SYS")) return DropKind::Door32Sys;
  if (Contains(path, "DOOR.SYS")) return DropKind::DoorSys;
  return DropKind::None;
}

DropKind KindOfName(const std::string& path) {
  // Both separators count on every platform. A path ending in one leaves an empty name, which
  // gives None.
  std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  strings::UpperString(name);
  auto ends_with = [&name](const char* tail) {
    std::string t = tail;
    // The length test comes first because the unsigned subtraction would wrap for a name shorter
    // than the tail, and compare would throw.
    return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
  };
  if (name.rfind("CURRUSER", 0) == 0) return DropKind::CurrUser;
  // Any text may stand between the two parts, as in DORINFO3.DEF, where KindOfLine takes only
  // DORINFO1.DEF.
  if (name.rfind("DORINFO", 0) == 0 && ends_with(".DEF")) return DropKind::DorInfo;
  if (name == "DOOR32.SYS") return DropKind::Door32Sys;
  if (name == "DOOR.SYS") return DropKind::DoorSys;
  return DropKind::None;
}

void ReadDropFile(DropKind kind, DoorInfo& info, platform::TextReader& file) {
  switch (kind) {
    case DropKind::CurrUser:
      ReadCurrUser(info, file);
      break;
    case DropKind::DorInfo:
      ReadDorInfo(info, file);
      break;
    case DropKind::DoorSys:
      ReadDoorSys(info, file);
      break;
    case DropKind::Door32Sys:
      ReadDoor32Sys(info, file);
      break;
    case DropKind::None:
      break;
  }
}

}  // namespace vorlan::doorkit
