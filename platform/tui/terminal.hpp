// The terminal's frames: the buffer being drawn and the one on screen.
#pragma once

#include <cstddef>
#include <string>

#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::toolkit {

// Keeps the frame being drawn and the frame on screen, and writes only what changed. It
// produces bytes; writing them to the terminal is the owner's job. The first frame, and
// the first after clear() or a size change, starts with hide cursor (ESC [ ? 25 l) and
// erase display (ESC [ 2 J) and then writes every cell that is not blank. Every frame
// that writes anything ends with kFrameEnd, a clear with no cell to write included.
class Terminal {
 public:
  explicit Terminal(Rect area);

  [[nodiscard]] Rect area() const noexcept { return current_.area(); }
  // The frame being drawn; blank at the start of each frame.
  [[nodiscard]] Buffer& buffer() noexcept { return current_; }
  // The frame last flushed, as the screen shows it.
  [[nodiscard]] const Buffer& previous() const noexcept { return previous_; }

  // Sets the size for the next frame. A different size clears the screen at the next flush
  // and starts a blank frame of the new size; the same size changes nothing.
  void resize(Rect area);
  // Makes the next flush clear the screen and repaint in full.
  void clear();

  // Appends the bytes of the frame drawn since the last flush to `out` (see
  // write_frame_diff), ending with kFrameEnd, then makes it the frame on screen and starts a
  // blank one. Returns the number of bytes appended: 0 when nothing changed and no clear was
  // pending.
  std::size_t flush(std::string& out);

 private:
  Buffer current_;
  Buffer previous_;
  bool clear_pending_ = true;
};

}  // namespace orbelin::toolkit
