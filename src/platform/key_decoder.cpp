// Decoding of terminal key sequences into PC key codes.
//
// Recognised: CSI and SS3 forms of F1-F3 and the arrows (ESC [ A, ESC O A,
// ESC O P, ESC [ 11 ~, ESC [ [ A as the Linux console sends F1), and DEL as
// the backspace key. Any other complete sequence is dropped rather than
// delivered as stray letters.
#include <cstring>

#include "platform/console.h"

namespace vorlan::platform {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61;
constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr uint8_t kCtrlAt = 3;

uint8_t FinalToScan(uint8_t final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    default:
      return 0;
  }
}

uint8_t TildeToScan(int number) {
  switch (number) {
    case 11:
      return kF1;
    case 12:
      return kF2;
    case 13:
      return kF3;
    default:
      return 0;
  }
}

}  // namespace

void KeyDecoder::Feed(uint8_t byte, std::vector<uint8_t>& out) {
  if (pending_.empty()) {
    if (byte == kEsc) {
      pending_.push_back(byte);
    } else if (byte == 127) {
      out.push_back(8);
    } else if (byte == 0) {
      // Ctrl-@ (or Ctrl-Space): the PC keyboard reports it as extended key 3,
      // and a bare 0 would be taken for the start of an extended key.
      out.push_back(0);
      out.push_back(kCtrlAt);
    } else {
      out.push_back(byte);
    }
    return;
  }
  pending_.push_back(byte);
  if (pending_.size() == 2) {
    if (byte == '[' || byte == 'O') return;
    // ESC followed by something else: a lone ESC, then the byte itself.
    pending_.clear();
    out.push_back(kEsc);
    Feed(byte, out);
    return;
  }
  // Linux console F1-F5: ESC [ [ A .. E
  if (pending_[1] == '[' && pending_.size() == 3 && byte == '[') return;
  bool final = byte >= 0x40 && byte <= 0x7E;
  if (pending_.size() == 3 && pending_[1] == 'O') final = true;
  if (final) {
    Finish(out);
  } else if (pending_.size() > 16) {
    pending_.clear();  // runaway sequence: drop it
  }
}

void KeyDecoder::Finish(std::vector<uint8_t>& out) {
  uint8_t scan = 0;
  uint8_t last = pending_.back();
  if (pending_[1] != 'O' && pending_.size() == 4 && pending_[2] == '[') {
    if (last >= 'A' && last <= 'C') scan = static_cast<uint8_t>(kF1 + (last - 'A'));
  } else if (pending_[1] != 'O' && last == '~') {
    int number = 0;
    for (std::size_t i = 2; i + 1 < pending_.size() && pending_[i] != ';'; ++i) {
      if (pending_[i] < '0' || pending_[i] > '9') break;
      if (number < 1000) number = number * 10 + (pending_[i] - '0');  // no key has more digits
    }
    scan = TildeToScan(number);
  } else {
    scan = FinalToScan(last);
  }
  pending_.clear();
  if (scan != 0) {
    out.push_back(0);
    out.push_back(scan);
  }
}

void KeyDecoder::Flush(std::vector<uint8_t>& out) {
  if (pending_.empty()) return;
  if (pending_.size() == 1) {
    out.push_back(kEsc);
  } else if (pending_.size() == 2) {
    // ESC [ or ESC O with nothing after: deliver the bytes as typed.
    out.push_back(kEsc);
    out.push_back(pending_[1]);
  }
  pending_.clear();
}

}  // namespace vorlan::platform
