// The door's own file names.
#include "data/door_file_names.h"

#include <string>

namespace vorlan::data {

namespace {

// Keeps files named after a caller from colliding with the ones the door uses. IsDoorFileName
// compares an upper-cased copy with this table, so entries must be in capitals, and then tests the
// patterns a fixed list can't cover. ClearOfDoorFiles runs that test, changes one character and
// tests again.
constexpr std::string_view kOwnNames[] = {
    "VORLUSER.DAT", "VORLSTAT.DAT", "VORLAN.WRD",   "NEWWORD.DAT",  "DOOR.SYS",     "DOOR32.SYS",
    "TOPTEN.BUL",   "WINNERS.BUL",  "VORLAN.SCO",   "TEMPWIN",      "VORLPLYR.DOC", "VORLAN.LOG",
    "VORLAN.JNL",   "NOOSE.ANS",    "HEAD.ANS",     "NECK.ANS",     "BODY.ANS",     "LEFTLEG.ANS",
    "RIGHTLEG.ANS", "LEFTARM.ANS",  "RIGHTARM.ANS", "LEFTHAND.ANS", "RGHTHAND.ANS", "LEFTFOOT.ANS",
    "RIGHTFOT.ANS", "VORLAN",       "VORLWORDS",
};

}  // namespace

bool IsDoorFileName(std::string_view name) {
  std::string upper;
  for (const char c : name) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  for (const std::string_view own : kOwnNames) {
    if (upper == own) return true;
  }
  const std::string_view u = upper;
  if (u.ends_with(".CFG")) return true;
  if (u.starts_with("CURRUSER")) return true;  // CURRUSER.BBS and each node's CURRUSER.n
  return u.starts_with("DORINFO") && u.ends_with(".DEF");
}

std::string LettersAndDigits(std::string_view s) {
  std::string kept;
  for (char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) kept += c;
  }
  return kept;
}

std::string ClearOfDoorFiles(std::string name) {
  if (name.empty() || !IsDoorFileName(name)) return name;
  name[0] = '_';
  const std::size_t dot = name.rfind('.');
  // A name ending in .CFG still matches after the first change: "VORLAN.CFG" becomes "_ORLAN.CFG",
  // then "_ORLAN._FG". "TOPTEN.BUL" is done at "_OPTEN.BUL".
  if (IsDoorFileName(name) && dot != std::string::npos && dot + 1 < name.size()) {
    name[dot + 1] = '_';
  }
  return name;
}

}  // namespace vorlan::data
