// Turning the difference between two frames into terminal output.
#pragma once

#include <cstddef>
#include <string>

#include "platform/tui/buffer.hpp"
#include "platform/tui/frame_end.hpp"

namespace orbelin::toolkit {

// Appends to `out` the bytes that change a screen showing `previous` into one showing
// `current`, and returns how many cells it wrote. Only the cells that differ are written
// (all of them when the two areas differ), each wide symbol once, its covered cell
// skipped. The output assumes the terminal's default style at the start:
// - the cursor is moved (ESC [ row ; column H, 1-based) only when the next changed cell is
//   not the one the cursor is on;
// - attributes are switched only when they change: removed ones first (22 bold and dim
//   together, then whichever of them stays is set again; 23 italic; 24 underline; 25
//   blink, then the blink that stays; 27 reverse; 28 hidden; 29 crossed out), then added
//   ones (1 to 9);
// - colours only when they change: 38;5;n or 39 foreground, 48;5;n or 49 background,
//   58;5;n or 59 underline colour, each its own ESC [ ... m;
// - when any cell was written the frame ends with kFrameEnd, which also resets the style.
// Nothing at all is appended when no cell differs.
std::size_t write_frame_diff(const Buffer& previous, const Buffer& current, std::string& out);

}  // namespace orbelin::toolkit
