// A bulletin as the door writes it (CP437 text with ANSI colour sequences)
// turned into HTML that shows it as a caller's ANSI terminal does.
#pragma once

#include <string>
#include <string_view>

namespace vorlan::tools {

// The HTML for the inside of a <pre>: one line of HTML per line of the text,
// joined by "\n". Lines end as the door reads them (CR LF, a lone LF or a
// lone CR) and the byte 1Ah ends the text. Characters are given as Unicode
// (0xCD becomes U+2550) and escaped for HTML, so a caller's name can never
// become markup. Select Graphic Rendition sequences become spans with the
// classes of `kAnsiHtmlStyle`: "fN" for the foreground, N the ANSI colour
// number (0 black to 7 grey, as in ESC[30m to ESC[37m) and 8 to 15 their
// bright forms, which bold gives as on a PC screen; "bN" for a background
// other than black; text in the terminal's plain grey on black has
// no span. Other escape sequences and control characters are dropped, since
// they draw nothing where they stand; a tab moves to the next column that is
// a multiple of 8.
std::string AnsiToHtml(std::string_view text);

// CSS rules giving the classes of AnsiToHtml the colours of a PC's screen.
extern const char kAnsiHtmlStyle[];

// Escapes &, <, >, " and ' for HTML text and attribute values.
std::string EscapeHtml(std::string_view text);

}  // namespace vorlan::tools
