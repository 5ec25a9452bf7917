// Converts ANSI-coloured text (such as daemon log lines) to styled toolkit lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/tui/text.hpp"

namespace orbelin::ansi {

// Splits `text` into lines at LF, CR and CRLF (a final line break starts no further line; an
// empty text has no lines) and styles the text by its SGR sequences: 16 and 256 colours for
// foreground, background and underline colour (38/48/58 with ;5;n or :5:n), direct colours
// mapped to the nearest palette entry, the attributes bold, dim, italic, underlined, blink,
// reversed, hidden and crossed out, and their resets. A colour reset (39, 49, 59, 0) leaves the
// colour unset, so it falls back to the style of the line it is drawn in. The style carries
// over from one line to the next.
//
// Nothing else gets through: every other escape sequence (other CSI sequences, OSC, DCS and
// the other strings, two-byte escapes) is dropped whole, every C0 and C1 control character and
// DEL is dropped, except TAB, which becomes one space, and invalid UTF-8 becomes U+FFFD.
// Never fails. Adjacent text of one style is one span; a line without text has no spans.
[[nodiscard]] std::vector<toolkit::Line> to_lines(std::string_view text);

// The palette entry nearest to a direct colour, among the 6x6x6 cube (16..231) and the grey
// ramp (232..255); the first 16 entries are left out because terminals theme them.
[[nodiscard]] std::uint8_t nearest_palette_index(std::uint8_t red, std::uint8_t green,
                                                 std::uint8_t blue);

}  // namespace orbelin::ansi
