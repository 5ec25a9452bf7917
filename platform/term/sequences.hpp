// The escape sequences written when the program takes over the terminal and gives it back.
#pragma once

#include <string>

namespace orbelin::term {

// Alternate screen on, then mouse reporting: buttons (1000), drags (1002), any motion (1003),
// and coordinates past column 223 in the urxvt (1015) and SGR (1006) encodings.
[[nodiscard]] std::string setup_sequence();

// Mouse reporting off in the reverse order, then the alternate screen off.
[[nodiscard]] std::string restore_sequence();

// Makes the cursor visible again; written last.
[[nodiscard]] std::string show_cursor_sequence();

}  // namespace orbelin::term
