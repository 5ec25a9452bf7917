#include "platform/tui/terminal.hpp"

#include <utility>

#include "platform/tui/frame_writer.hpp"

namespace orbelin::toolkit {

Terminal::Terminal(Rect area) : current_(area), previous_(area) {}

void Terminal::resize(Rect area) {
  if (area == current_.area()) return;
  current_.resize(area);
  previous_.resize(area);
  clear_pending_ = true;
}

void Terminal::clear() { clear_pending_ = true; }

std::size_t Terminal::flush(std::string& out) {
  const std::size_t start = out.size();
  const bool cleared = clear_pending_;
  if (cleared) {
    out += "\x1b[?25l\x1b[2J";
    previous_.resize(current_.area());
    clear_pending_ = false;
  }
  // A clear with no cell to write is a frame too: a reader waiting for the frame's end would
  // otherwise wait for the next one.
  if (write_frame_diff(previous_, current_, out) == 0 && cleared) out += kFrameEnd;
  std::swap(previous_, current_);
  current_.reset();
  return out.size() - start;
}

}  // namespace orbelin::toolkit
