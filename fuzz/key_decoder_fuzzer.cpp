// The local keyboard's decoder on any byte stream, with pauses (a flush)
// wherever the input holds the byte FFh after FFh. What comes out must be PC
// key codes: every 0 is followed by a scan code the door knows, no plain key
// is lost, and nothing stays pending after a flush.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "platform/console.h"

using namespace vorlan;

namespace {

bool KnownScan(uint8_t scan) {
  switch (scan) {
    case 3:
    case 59:
    case 60:
    case 61:
    case 72:
    case 75:
    case 77:
    case 80:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  platform::KeyDecoder decoder;
  std::vector<uint8_t> out;
  std::size_t plain_in =
      0;  // bytes that can only be themselves: not ESC, DEL or 0, outside a sequence
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0xFF) {
      decoder.Flush(out);
      fuzz::Check(!decoder.Pending(), "a flush completes every sequence");
      ++i;
      continue;
    }
    if (!decoder.Pending() && data[i] != 27 && data[i] != 127 && data[i] != 0) ++plain_in;
    decoder.Feed(data[i], out);
  }
  decoder.Flush(out);
  fuzz::Check(!decoder.Pending(), "a flush completes every sequence");

  std::size_t plain_out = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == 0) {
      fuzz::Check(i + 1 < out.size() && KnownScan(out[i + 1]),
                  "0 is followed by a known scan code");
      ++i;
    } else if (out[i] != 27) {
      ++plain_out;
    }
  }
  fuzz::Check(plain_out >= plain_in, "no plain key is lost");
  return 0;
}
