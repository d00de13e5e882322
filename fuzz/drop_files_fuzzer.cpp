// Both drop-file readers on any file (the first byte chooses the reader).
// A reader either fills the caller's record, every text within its field and
// the name upper case without control codes, or ends the call with the
// invalid-number error; nothing else.
#include <cstddef>
#include <cstdint>

#include "doorkit/drop_files.h"
#include "fuzz_input.h"
#include "platform/program_end.h"

using namespace vorlan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static fuzz::MemoryFile file;
  file.Set(fuzz::AsText(data + 1, size - 1));
  platform::TextReader reader;
  reader.Open(file.Path());
  vorlan::doorkit::DoorInfo info;
  try {
    if (data[0] & 1) {
      ReadCurrUser(info, reader);
    } else {
      ReadDorInfo(info, reader);
    }
  } catch (const platform::ProgramEnd& end) {
    fuzz::Check(end.Code == platform::kInvalidNumericFormat, "only a bad number ends the reading");
    return 0;
  }
  fuzz::Check(info.CallerName.size() <= vorlan::doorkit::kDoorTextCapacity &&
                  info.City.size() <= vorlan::doorkit::kDoorTextCapacity &&
                  info.PhoneNumber.size() <= vorlan::doorkit::kDoorTextCapacity &&
                  info.MenuName.size() <= vorlan::doorkit::kDoorTextCapacity,
              "texts within their fields");
  for (char c : info.CallerName) {
    const auto b = static_cast<unsigned char>(c);
    fuzz::Check(c < 'a' || c > 'z', "the caller's name is upper case");
    fuzz::Check(b >= 32 && b != 127, "the caller's name holds no control code");
  }
  return 0;
}
