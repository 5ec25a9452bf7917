/*
 * Drives LoopSources against a ScriptedTerminal and three real channels, and checks the sequence
 * of items that its next calls hand out. describe turns each item into a string so that whole
 * sequences compare with EXPECT_EQ, and drain calls next until the InputEnded item. Each test
 * queues items or scripts the terminal before or between calls. The scripted terminal ends the
 * input at the first wait that would block once no step is left, which is what lets every drain
 * finish. The last test instead reads back the time limits the sources passed to that wait.
 */
#include "orbelin-tui/app/run_loop/loop_sources.hpp"

#include <gtest/gtest.h>

#include <algorithm>  // std::unique
#include <string>     // std::string
#include <vector>     // std::vector

#include "orbelin-tui/app/run_loop/scripted_terminal.hpp"
#include "orbelin-tui/tui/globe/camera.hpp"

namespace orbelin::app {
namespace {

using testing::ScriptedTerminal;

/// A readable name of an item, for comparing whole sequences.
std::string describe(const LoopItem& item) {
  // Each alternative becomes a short tag. An update shows only the index of the alternative it
  // holds, so Settings reads as "update 1" and AppVersionInfo as "update 3" in the tests below.
  // Any alternative not matched above reads as "end".
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, term::Event>) return term::describe(value);
        if constexpr (std::is_same_v<T, integration::DaemonUpdate>) return "update " + std::to_string(value.index());
        if constexpr (std::is_same_v<T, integration::LogEntry>) {
          // std::get throws std::bad_variant_access for an entry that is not a daemon line; the
          // tests build only daemon lines, through daemon_line.
          return "log " + std::get<integration::LogEntry::Daemon>(value.value).text;
        }
        if constexpr (std::is_same_v<T, Notification>) return "notification " + value.text;
        if constexpr (std::is_same_v<T, Tick>) return "tick";
        return "end";
      },
      item);
}

// The expected text of a plain key press is built by the same describe that renders decoded keys,
// so the comparisons do not depend on its format.
std::string key_text(char32_t c) { return term::describe(term::Event{term::char_key(c)}); }

integration::LogEntry daemon_line(std::string text) {
  return integration::LogEntry{integration::LogEntry::Daemon{std::move(text), {}}};
}

// Each test gets fresh update, log and notification channels. The senders stay here for the test
// to fill, while setup lends the receivers to the sources.
struct Channels {
  std::pair<runtime::BoundedSender<integration::DaemonUpdate>, runtime::Receiver<integration::DaemonUpdate>> updates =
      runtime::bounded_channel<integration::DaemonUpdate>(integration::kEventChannelCapacity);
  std::pair<runtime::BoundedSender<integration::LogEntry>, runtime::Receiver<integration::LogEntry>> logs =
      runtime::bounded_channel<integration::LogEntry>(integration::kLogChannelCapacity);
  std::pair<runtime::UnboundedSender<std::string>, runtime::Receiver<std::string>> notifications =
      runtime::unbounded_channel<std::string>();

  // The update and log receivers are lent by pointer and must outlive the sources. The
  // notification receiver is moved out, so one Channels feeds one setup.
  SourceSetup setup(ScriptedTerminal& terminal) {
    return SourceSetup{.os = &terminal,
                       .input_fd = ScriptedTerminal::kInputFd,
                       .size_fd = ScriptedTerminal::kOutputFd,
                       .resize_fd = ScriptedTerminal::kResizeFd,
                       .wake = nullptr,
                       .updates = &updates.second,
                       .logs = &logs.second,
                       .notifications = std::move(notifications.second),
                       .start = LoopClock::now()};
  }
};

// Collects items up to and including InputEnded. A failed next is reported and stops the drain
// instead of looping forever.
std::vector<std::string> drain(LoopSources& sources, bool with_tick) {
  std::vector<std::string> seen;
  for (;;) {
    auto item = sources.next(with_tick);
    EXPECT_TRUE(item.has_value());
    if (!item) break;
    seen.push_back(describe(*item));
    if (std::holds_alternative<InputEnded>(*item)) break;
  }
  return seen;
}

TEST(LoopSources, ItemsWaitingEverywhereAreServedOnePerCallInPriorityOrder) {
  ScriptedTerminal terminal;
  Channels channels;
  // Queued the other way round, to show the order is the priority's.
  ASSERT_TRUE(channels.notifications.first.send("n1").has_value());
  ASSERT_TRUE(channels.notifications.first.send("n2").has_value());
  ASSERT_TRUE(channels.logs.first.send(daemon_line("l1")).has_value());
  // AppVersionInfo is sent before Settings and is expected back first, so within one channel the
  // sources keep arrival order.
  ASSERT_TRUE(channels.updates.first.send(version::AppVersionInfo{}).has_value());
  ASSERT_TRUE(channels.updates.first.send(types::Settings{}).has_value());
  // Two bytes in one read still come out as two key events, one per call to next.
  terminal.base.reads.push_back("ab");
  LoopSources sources(channels.setup(terminal));

  std::vector<std::string> seen = drain(sources, true);
  // On a slow machine (an emulated target) another tick may fall due before the end; the
  // order is what counts.
  seen.erase(std::unique(seen.begin(), seen.end(),
                         [](const std::string& a, const std::string& b) { return a == "tick" && b == "tick"; }),
             seen.end());
  // Terminal input comes first, then updates, logs and notifications, and the tick only after all
  // of them. The end comes last because the scripted terminal ends the input only at a wait that
  // would block, and that happens once nothing is queued.
  EXPECT_EQ(seen, (std::vector<std::string>{key_text(U'a'), key_text(U'b'), "update 3", "update 1", "log l1",
                                            "notification n1", "notification n2", "tick", "end"}));
}

TEST(LoopSources, InputArrivingLaterStillGoesBeforeQueuedItems) {
  ScriptedTerminal terminal;
  Channels channels;
  ASSERT_TRUE(channels.logs.first.send(daemon_line("l1")).has_value());
  ASSERT_TRUE(channels.logs.first.send(daemon_line("l2")).has_value());
  LoopSources sources(channels.setup(terminal));
  // Only the logs hold items, so the first call takes l1 and leaves l2 queued.
  auto first = sources.next(false);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(describe(*first), "log l1");
  // These bytes arrive after l1 was handed out. The next call looks at the input again before the
  // log channel, so the key overtakes l2.
  terminal.base.reads.push_back("q");
  EXPECT_EQ(drain(sources, false), (std::vector<std::string>{key_text(U'q'), "log l2", "end"}));
}

TEST(LoopSources, WithoutTheTickAnIdleWaitDeliversNothingButTheEnd) {
  ScriptedTerminal terminal;
  Channels channels;
  LoopSources sources(channels.setup(terminal));
  // With nothing queued and no tick wanted, the first wait would block and the terminal has no
  // step to run, so the input ends at once.
  EXPECT_EQ(drain(sources, false), std::vector<std::string>{"end"});
}

TEST(LoopSources, ClosedChannelsAreDrainedThenLeftAlone) {
  ScriptedTerminal terminal;
  Channels channels;
  ASSERT_TRUE(channels.updates.first.send(types::RelayList{}).has_value());
  ASSERT_TRUE(channels.logs.first.send(daemon_line("last")).has_value());
  {
    // Every sender gone: the listeners have ended.
    auto updates = std::move(channels.updates.first);
    auto logs = std::move(channels.logs.first);
  }
  LoopSources sources(channels.setup(terminal));
  // The empty step lets one blocking wait pass after both channels are emptied and closed. The
  // drain still gets nothing more from them, only the end at the following wait.
  terminal.script.push_back([] {});  // one more wait after the channels closed
  EXPECT_EQ(drain(sources, false), (std::vector<std::string>{"update 4", "log last", "end"}));
}

TEST(LoopSources, WithoutAnEventListenerTheOtherSourcesStillServe) {
  ScriptedTerminal terminal;
  Channels channels;
  ASSERT_TRUE(channels.notifications.first.send("hello").has_value());
  SourceSetup setup = channels.setup(terminal);
  // A null updates receiver stands for a listener that never started. The sources skip that
  // channel, and the notification still arrives.
  setup.updates = nullptr;
  LoopSources sources(std::move(setup));
  EXPECT_EQ(drain(sources, false), (std::vector<std::string>{"notification hello", "end"}));
}

TEST(LoopSources, EveryResizeSignalIsATerminalEventOfTheSizeThen) {
  ScriptedTerminal terminal;
  Channels channels;
  LoopSources sources(channels.setup(terminal));
  const term::WindowSize start = terminal.base.size;
  // A signal without a change (shrunk and grown back before the loop looked), a change
  // without a signal (never looked for), then both.
  terminal.script.push_back([&] { terminal.resize_pending = true; });
  // Step two is a new size without a signal; it yields nothing, because the size is read only when
  // a signal is read.
  terminal.script.push_back([&] { terminal.base.size = {100, 40}; });
  // Step three brings the signal and the size together, which yields 90 by 30, the only other
  // event.
  terminal.script.push_back([&] {
    terminal.base.size = {90, 30};
    terminal.resize_pending = true;
  });
  EXPECT_EQ(drain(sources, false),
            (std::vector<std::string>{term::describe(term::ResizeEvent{start.columns, start.rows}),
                                      term::describe(term::ResizeEvent{90, 30}), "end"}));
  std::size_t size_queries = 0;
  // Counts the window-size queries recorded by the fake: one per signal, two in all.
  for (const auto& record : terminal.base.log) size_queries += record.call == term::FakeSystemCalls::Call::WindowSize;
  EXPECT_EQ(size_queries, 2U) << "the size is asked once per signal, never otherwise";
}

// How long the loop's wait may sleep in each state: without limit at rest, until the next
// tick while something animates, not at all while an item waits.
TEST(LoopSources, TheWaitsTimeLimitFollowsTheState) {
  // One fixed instant: the sources' clock returns it, and the camera flight and the first tick are
  // placed relative to it.
  const LoopClock::time_point t0 = LoopClock::now();
  using Prepare = void (*)(App&);
  const Prepare at_rest = [](App&) {};
  const Prepare connect_runs = [](App& app) { app.begin_operation(OperationId::Connect); };
  const Prepare disconnect_runs = [](App& app) { app.begin_operation(OperationId::Disconnect); };
  const Prepare login_runs = [](App& app) { app.begin_operation(OperationId::Login); };
  const Prepare connecting = [](App& app) { app.tunnel_state = tunnel::TunnelState{tunnel::TunnelState::Connecting{}}; };
  struct Case {
    const char* label;
    Prepare prepare;
    std::optional<LoopClock::duration> flight_age;  // since the camera's flight began
    bool notification = false;
    std::string typed;  // bytes read before the wait
    std::vector<int> waits;
  };
  // The decoder's escape timeout, rounded up to whole milliseconds, is the limit expected while a
  // lone escape byte waits to be told apart from an escape sequence.
  const int escape_ms =
      static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(term::InputDecoder::kDefaultEscapeTimeout).count());
  // waits lists the limits of the blocking waits seen before the input ends: -1 for no limit, 20
  // for the time left until the first tick, and an empty list when an item is ready so no wait
  // blocks. A running connect wants ticks; a running login does not.
  const Case cases[] = {
      {"at rest", at_rest, std::nullopt, false, "", {-1}},
      {"a flight ended long ago", at_rest, std::chrono::seconds{2}, false, "", {-1}},
      {"the globe in flight", at_rest, std::chrono::milliseconds{500}, false, "", {20}},
      {"a connect runs: the spinner", connect_runs, std::nullopt, false, "", {20}},
      {"an account operation runs", login_runs, std::nullopt, false, "", {-1}},
      {"the tunnel is connecting", connecting, std::nullopt, false, "", {20}},
      {"a notification waits", at_rest, std::nullopt, true, "", {}},
      {"a notification waits beside the spinner", disconnect_runs, std::nullopt, true, "", {}},
      {"a lone escape waits to be settled", at_rest, std::nullopt, false, "\x1b", {escape_ms}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    App app;
    c.prepare(app);
    ScriptedTerminal terminal;
    Channels channels;
    if (c.notification) {
      ASSERT_TRUE(channels.notifications.first.send("n").has_value());
    }
    if (!c.typed.empty()) terminal.base.reads.push_back(c.typed);
    SourceSetup setup = channels.setup(terminal);
    setup.start = t0 + std::chrono::milliseconds{20};  // the first tick is due 20 ms from now
    setup.clock = [t0] { return t0; };                   // and the clock stands still
    LoopSources sources(std::move(setup));
    // Without a flight of its own the camera's last one ended long ago.
    app.globe_camera.start = t0 - c.flight_age.value_or(std::chrono::hours{1});
    const bool camera = tui::globe::in_flight(app.globe_camera, t0);

    // The first wait that could block records its limit and ends the input.
    const auto item = sources.next(tick_wanted(app, camera));
    // The item is the notification where one was queued and the end otherwise; only the recorded
    // waits are compared.
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(terminal.waits, c.waits);
  }
}

}  // namespace
}  // namespace orbelin::app
