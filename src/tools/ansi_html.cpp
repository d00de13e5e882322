// CP437 and ANSI colours to HTML.
#include "tools/ansi_html.h"

#include <cstdint>
#include <vector>

#include "platform/console.h"

namespace vorlan::tools {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kEndOfText = 0x1A;
constexpr int kTabWidth = 8;
constexpr int kPlainForeground = 7;  // grey
constexpr int kPlainBackground = 0;  // black
constexpr int kBright = 8;
// Parameters above this are read as this; no rendition number comes near.
constexpr int kMaxParameter = 9999;

// The terminal's drawing state that a span stands for.
struct Rendition {
  int Foreground = kPlainForeground;
  int Background = kPlainBackground;
  bool Bold = false;
  bool Reverse = false;

  // The PC colour numbers as they show: bold brightens the foreground, and
  // reverse swaps the colours with the brightness staying in front.
  int ShownForeground() const { return (Reverse ? Background : Foreground) + (Bold ? kBright : 0); }
  int ShownBackground() const { return Reverse ? Foreground : Background; }
  bool Plain() const {
    return ShownForeground() == kPlainForeground && ShownBackground() == kPlainBackground;
  }
  std::string Classes() const {
    std::string c = "f" + std::to_string(ShownForeground());
    if (ShownBackground() != kPlainBackground) c += " b" + std::to_string(ShownBackground());
    return c;
  }
};

void ApplyRendition(const std::vector<int>& parameters, Rendition& r) {
  for (int p : parameters) {
    if (p == 0) {
      r = Rendition{};
    } else if (p == 1) {
      r.Bold = true;
    } else if (p == 22) {
      r.Bold = false;
    } else if (p == 7) {
      r.Reverse = true;
    } else if (p == 27) {
      r.Reverse = false;
    } else if (p >= 30 && p <= 37) {
      r.Foreground = p - 30;
    } else if (p == 39) {
      r.Foreground = kPlainForeground;
    } else if (p >= 40 && p <= 47) {
      r.Background = p - 40;
    } else if (p == 49) {
      r.Background = kPlainBackground;
    } else if (p == 38 || p == 48) {
      // An extended colour: its own parameters follow and mean nothing alone.
      return;
    }
  }
}

// Builds the HTML of one bulletin, line by line, keeping the rendition
// across lines as a terminal does.
class HtmlBuilder {
 public:
  void Character(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\t') {
      do Visible(" ");
      while (column_ % kTabWidth != 0);
    } else if (b >= 0x20 && b < 0x7F) {
      Visible(EscapeHtml(std::string_view(&c, 1)));
    } else if (platform::Cp437ShownAsUnicode(b)) {
      // The PC's characters for these bytes; the faces and suits of 1 to 6
      // as on the door's local screen.
      std::string utf8;
      platform::AppendCp437AsUtf8(std::string_view(&c, 1), utf8);
      Visible(utf8);
    }
    // Other control characters (and DEL) draw nothing where they stand.
  }

  void SetRendition(const std::vector<int>& parameters) {
    ApplyRendition(parameters, rendition_);
    classes_ = rendition_.Plain() ? std::string() : rendition_.Classes();
  }

  void EndLine() {
    CloseSpan();
    html_ += '\n';
    column_ = 0;
  }

  std::string Finish() {
    CloseSpan();
    return std::move(html_);
  }

 private:
  // Adds one character's HTML, in a span of the rendition's classes; a span
  // already open with the same classes goes on.
  void Visible(std::string_view html) {
    if (open_ && classes_ != open_classes_) CloseSpan();
    if (!open_ && !classes_.empty()) {
      html_ += "<span class=\"" + classes_ + "\">";
      open_ = true;
      open_classes_ = classes_;
    }
    html_ += html;
    ++column_;
  }

  void CloseSpan() {
    if (open_) html_ += "</span>";
    open_ = false;
  }

  std::string html_;
  Rendition rendition_;
  std::string classes_;  // of rendition_; empty for plain grey on black
  bool open_ = false;
  std::string open_classes_;
  int column_ = 0;
};

bool IsFinalByte(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}

// Reads the control sequence after ESC [ at text[i]; answers the index past
// it. Only a complete "m" sequence without private markers changes the
// rendition. A sequence cut short by a line end or another control
// character is dropped up to there.
std::size_t ControlSequence(std::string_view text, std::size_t i, HtmlBuilder& out) {
  std::vector<int> parameters{0};
  bool standard = true;
  for (; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= '0' && b <= '9') {
      int& p = parameters.back();
      p = p > kMaxParameter / 10 ? kMaxParameter : p * 10 + (b - '0');
    } else if (b == ';') {
      parameters.push_back(0);
    } else if ((b >= 0x3A && b <= 0x3F) || (b >= 0x20 && b <= 0x2F)) {
      // A private marker, a sub-parameter or an intermediate byte: some
      // other function than the standard colours.
      standard = false;
    } else if (IsFinalByte(b)) {
      if (b == 'm' && standard) out.SetRendition(parameters);
      return i + 1;
    } else {
      return i;
    }
  }
  return i;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string AnsiToHtml(std::string_view text) {
  const std::size_t end = text.find(kEndOfText);
  if (end != std::string_view::npos) text = text.substr(0, end);
  HtmlBuilder out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      ++i;
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      if (i < text.size()) out.EndLine();
    } else if (c == kEsc) {
      ++i;
      if (i < text.size() && text[i] == '[') {
        i = ControlSequence(text, i + 1, out);
      } else if (i < text.size() && text[i] >= 0x30 && text[i] <= 0x7E) {
        ++i;  // a two-byte escape sequence (ESC 7, ESC c)
      }
    } else {
      out.Character(c);
      ++i;
    }
  }
  return out.Finish();
}

const char kAnsiHtmlStyle[] =
    ".f0{color:#000}.f1{color:#a00}.f2{color:#0a0}.f3{color:#a50}"
    ".f4{color:#00a}.f5{color:#a0a}.f6{color:#0aa}.f7{color:#aaa}"
    ".f8{color:#555}.f9{color:#f55}.f10{color:#5f5}.f11{color:#ff5}"
    ".f12{color:#55f}.f13{color:#f5f}.f14{color:#5ff}.f15{color:#fff}"
    ".b1{background:#a00}.b2{background:#0a0}.b3{background:#a50}"
    ".b4{background:#00a}.b5{background:#a0a}.b6{background:#0aa}.b7{background:#aaa}";

}  // namespace vorlan::tools
