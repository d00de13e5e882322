// Reading a drop file's text through one of the readers, for the reader tests.
#pragma once

#include <string>

#include "doorkit/door_info.h"
#include "platform/files.h"
#include "support/fakes.h"

namespace vorlan::testing {

// The DoorInfo `reader` leaves after reading `text` as a file, starting from `info`.
inline doorkit::DoorInfo ReadWith(void (*reader)(doorkit::DoorInfo&, platform::TextReader&),
                                  const std::string& text, doorkit::DoorInfo info = {}) {
  TempDir dir;
  dir.Write("drop", text);
  platform::TextReader f;
  f.Open("drop");
  reader(info, f);
  return info;
}

}  // namespace vorlan::testing
