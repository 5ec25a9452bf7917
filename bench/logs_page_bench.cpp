// One run-loop pass on the Logs page while the daemon logs: a new entry arrives in a full
// ring of 2000, the page is drawn into the frame's buffer, and the frame is diffed and
// written. Following the newest rows every row moves; scrolled back, the rows on screen stay.
#include <benchmark/benchmark.h>

#include <string>

#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/app/logs_page/logs_page.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "platform/tui/terminal.hpp"

namespace {

using namespace orbelin;
using integration::LogEntry;

// A daemon line as the daemon writes them, some coloured, of varying length.
LogEntry daemon_line(int n) {
  std::string text = "[2026-06-01 12:00:00.123][orbelin_daemon::relay_list][INFO] ";
  if (n % 5 == 0) text += "\x1b[33m";
  text += "Updating relay list " + std::to_string(n);
  text.append(static_cast<std::size_t>(n % 40), '.');
  if (n % 5 == 0) text += "\x1b[0m";
  return LogEntry{LogEntry::Daemon{text + "\n", integration::LocalDateTime::now()}};
}

LogEntry own_event(int n) {
  return LogEntry{LogEntry::Tui{logging::Level::Info, "orbelin_tui::integration::tolerant",
                                "Settings event " + std::to_string(n) + " applied",
                                integration::LocalDateTime::now()}};
}

void pass_with_a_new_entry(benchmark::State& state, bool following) {
  app::App app;
  int n = 0;
  for (; n < static_cast<int>(app::LogRing::kCapacity); ++n) {
    app.logs.push(n % 4 == 0 ? own_event(n) : daemon_line(n));
  }
  // The page as the 50 x 36 frame box gives it: the content row made one row taller.
  const toolkit::Rect screen{0, 0, 50, 36};
  const toolkit::Rect page{1, 3, 48, 29};
  toolkit::Terminal terminal(screen);
  app::FocusGrid grid;
  std::string out;
  const auto pass = [&] {
    app.logs.push(n % 4 == 0 ? own_event(n) : daemon_line(n));
    ++n;
    app::draw_logs_page(tui::PageBody{
        .app = app, .buffer = terminal.buffer(), .grid = grid, .area = page, .content_row = page});
    out.clear();
    return terminal.flush(out);
  };
  pass();
  if (!following) {
    app.logs_view.manual = 1;
    app.logs_view.offset = 1000;
    pass();
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes += pass();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_LogsPassFollowing(benchmark::State& state) { pass_with_a_new_entry(state, true); }
void BM_LogsPassScrolledBack(benchmark::State& state) { pass_with_a_new_entry(state, false); }

BENCHMARK(BM_LogsPassFollowing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogsPassScrolledBack)->Unit(benchmark::kMicrosecond);

}  // namespace
