// Cost of a frame: drawing into the buffer, diffing against the frame on screen and writing
// the bytes, for a full redraw, a tenth of the cells changed and nothing changed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/tui/block.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/frame_writer.hpp"
#include "platform/tui/terminal.hpp"

namespace orbelin::toolkit {
namespace {

// The numeric values are what make_frames casts state.range(2) to, so they must match the change
// argument given in sizes.
enum class Change { all = 0, tenth = 1, none = 2 };

// Rows of words, each word in one of a few colours; `variant` shifts every character (all
// cells change) or replaces every tenth one.
std::vector<Line> make_lines(std::uint16_t width, std::uint16_t height, int variant,
                             Change change) {
  // "•" and "→" take several bytes in UTF-8 but one column each, so byte counts and column counts
  // differ on rows that hold them.
  static constexpr const char* words[] = {"orbelin",      "relay",     "se-got-wg-001",
                                          "Connected",    "WireGuard", "•",
                                          "12:03:07.512", "INFO",      "→"};
  static constexpr Color colors[] = {Color{}, Color::green, Color::yellow, Color::dark_grey,
                                     Color::indexed(237)};
  std::vector<Line> lines;
  for (std::uint16_t y = 0; y < height; ++y) {
    Line line;
    std::size_t used = 0;
    // Starting k at y makes each row begin with a different word, so rows are not copies of one
    // another.
    std::size_t k = y;
    // used counts bytes, not columns, so a row ends as soon as at least width bytes are built; the
    // last word can run past the row, and set_line is given the inner width.
    while (used < width) {
      std::string word = words[k % std::size(words)];
      word += ' ';
      // Shifting only a to y keeps every letter a letter: "relay" becomes "sfmbz", while digits,
      // punctuation and the UTF-8 bytes stay as they are.
      if (variant == 1 && change == Change::all) {
        for (char& c : word) {
          if (c >= 'a' && c <= 'y') ++c;
        }
      }
      // With Change::all, variant 1 also moves each span to the next colour, so word k=0 is green
      // instead of the default colour and every span's style differs between the two frames.
      Style style = fg(colors[(k + (change == Change::all ? variant : 0)) % std::size(colors)]);
      if (k % 7 == 0) style = style.with_added(Modifier::underlined);
      line.spans.push_back(Span{std::move(word), style});
      used += line.spans.back().content.size();
      ++k;
    }
    // Column counts advance only on bytes that do not start with bits 10, so a three-byte "→"
    // counts as one column; a multi-byte character on a tenth column is left as it is.
    if (variant == 1 && change == Change::tenth) {
      // Every tenth column of the row becomes '#'.
      std::size_t column = 0;
      for (Span& span : line.spans) {
        for (char& c : span.content) {
          if (static_cast<unsigned char>(c) < 0x80 && column % 10 == 0) c = '#';
          if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
        }
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

struct Frames {
  Rect area;
  // The two frames the benchmarks alternate between; lines[0] is always built with variant 0.
  std::vector<Line> lines[2];
};

Frames make_frames(const benchmark::State& state) {
  const auto width = static_cast<std::uint16_t>(state.range(0));
  const auto height = static_cast<std::uint16_t>(state.range(1));
  const auto change = static_cast<Change>(state.range(2));
  Frames f{Rect{0, 0, width, height}, {}};
  f.lines[0] = make_lines(width, height, 0, change);
  // With none, the second frame is built with variant 0 too, so both frames are identical and each
  // flush diffs equal buffers.
  f.lines[1] = make_lines(width, height, change == Change::none ? 0 : 1, change);
  return f;
}

void draw(Buffer& buffer, const std::vector<Line>& lines) {
  const Rect area = buffer.area();
  // The border and title are the same in every frame, so even "all" leaves the border cells
  // unchanged.
  Block{.title = Line("orbelin-tui"), .border_style = fg(Color::light_green)}.render(area, buffer);
  const Rect inner = Block::inner(area);
  // lines[i] is only in range while Block::inner is no taller than the area, which has height
  // rows.
  for (std::uint16_t i = 0; i < inner.height; ++i) {
    buffer.set_line(inner.x, static_cast<std::uint16_t>(inner.y + i), lines[i], inner.width);
  }
}

// Whole frame: draw, diff, write.
void BM_Frame(benchmark::State& state) {
  const Frames frames = make_frames(state);
  Terminal terminal(frames.area);
  std::string out;
  out.reserve(1 << 20);
  // The screen is primed with frame 1 and the loop starts on frame 0, so every timed pass draws
  // the frame that differs from the one on screen.
  draw(terminal.buffer(), frames.lines[1]);
  terminal.flush(out);
  std::size_t bytes = 0;
  int phase = 0;
  for (auto _ : state) {
    out.clear();
    draw(terminal.buffer(), frames.lines[phase]);
    bytes += terminal.flush(out);
    benchmark::DoNotOptimize(out.data());
    phase ^= 1;
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// Diff and write only (Terminal::flush: diff, write, swap, blank the next buffer).
void BM_Flush(benchmark::State& state) {
  const Frames frames = make_frames(state);
  // Both frames are drawn once ahead, so the timed part holds no drawing.
  Buffer drawn[2] = {Buffer(frames.area), Buffer(frames.area)};
  draw(drawn[0], frames.lines[0]);
  draw(drawn[1], frames.lines[1]);
  Terminal terminal(frames.area);
  std::string out;
  out.reserve(1 << 20);
  // Flush blanks the next buffer, so the drawn frame has to be copied back in before every flush;
  // that copy is outside the timed part.
  terminal.buffer() = drawn[1];
  terminal.flush(out);
  std::size_t bytes = 0;
  int phase = 0;
  for (auto _ : state) {
    state.PauseTiming();
    terminal.buffer() = drawn[phase];
    out.clear();
    state.ResumeTiming();
    bytes += terminal.flush(out);
    benchmark::DoNotOptimize(out.data());
    phase ^= 1;
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// Drawing only.
void BM_Draw(benchmark::State& state) {
  const Frames frames = make_frames(state);
  Buffer buffer(frames.area);
  for (auto _ : state) {
    // Reset each pass so that every draw starts from a blank buffer, as a frame does.
    buffer.reset();
    draw(buffer, frames.lines[0]);
    benchmark::DoNotOptimize(buffer.cells().data());
  }
}

// Two sizes times three changes give six runs for each benchmark that applies it.
void sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "change"});
  for (const auto& [w, h] : {std::pair{200, 60}, std::pair{50, 36}}) {
    for (int change : {0, 1, 2}) b->Args({w, h, change});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Frame)->Apply(sizes);
BENCHMARK(BM_Flush)->Apply(sizes);
// Only change 2 is run, because BM_Draw draws lines[0], and with variant 0 make_lines builds the
// same rows for every change value.
BENCHMARK(BM_Draw)
    ->Args({200, 60, 2})
    ->Args({50, 36, 2})
    ->ArgNames({"w", "h", "change"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbelin::toolkit
