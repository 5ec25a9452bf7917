#include "orbelin-tui/app/run_loop/loop_sources.hpp"

#include <gtest/gtest.h>

#include <algorithm>  // std::unique
#include <string>     // std::string
#include <vector>     // std::vector

#include "orbelin-tui/app/run_loop/scripted_terminal.hpp"

namespace orbelin::app {
namespace {

using testing::ScriptedTerminal;

/// A readable name of an item, for comparing whole sequences.
std::string describe(const LoopItem& item) {
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, term::Event>) return term::describe(value);
        if constexpr (std::is_same_v<T, integration::DaemonUpdate>) return "update " + std::to_string(value.index());
        if constexpr (std::is_same_v<T, integration::LogEntry>) {
          return "log " + std::get<integration::LogEntry::Daemon>(value.value).text;
        }
        if constexpr (std::is_same_v<T, Notification>) return "notification " + value.text;
        if constexpr (std::is_same_v<T, Tick>) return "tick";
        return "end";
      },
      item);
}

std::string key_text(char32_t c) { return term::describe(term::Event{term::char_key(c)}); }

integration::LogEntry daemon_line(std::string text) {
  return integration::LogEntry{integration::LogEntry::Daemon{std::move(text), {}}};
}

struct Channels {
  std::pair<runtime::BoundedSender<integration::DaemonUpdate>, runtime::Receiver<integration::DaemonUpdate>> updates =
      runtime::bounded_channel<integration::DaemonUpdate>(integration::kEventChannelCapacity);
  std::pair<runtime::BoundedSender<integration::LogEntry>, runtime::Receiver<integration::LogEntry>> logs =
      runtime::bounded_channel<integration::LogEntry>(integration::kLogChannelCapacity);
  std::pair<runtime::UnboundedSender<std::string>, runtime::Receiver<std::string>> notifications =
      runtime::unbounded_channel<std::string>();

  SourceSetup setup(ScriptedTerminal& terminal) {
    return SourceSetup{.os = &terminal,
                       .input_fd = ScriptedTerminal::kInputFd,
                       .size_fd = ScriptedTerminal::kOutputFd,
                       .size = terminal.base.size,
                       .wake = nullptr,
                       .updates = &updates.second,
                       .logs = &logs.second,
                       .notifications = std::move(notifications.second),
                       .start = LoopClock::now()};
  }
};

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
  ASSERT_TRUE(channels.updates.first.send(version::AppVersionInfo{}).has_value());
  ASSERT_TRUE(channels.updates.first.send(types::Settings{}).has_value());
  terminal.base.reads.push_back("ab");
  LoopSources sources(channels.setup(terminal));

  std::vector<std::string> seen = drain(sources, true);
  // On a slow machine (an emulated target) another tick may fall due before the end; the
  // order is what counts.
  seen.erase(std::unique(seen.begin(), seen.end(),
                         [](const std::string& a, const std::string& b) { return a == "tick" && b == "tick"; }),
             seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{key_text(U'a'), key_text(U'b'), "update 3", "update 1", "log l1",
                                            "notification n1", "notification n2", "tick", "end"}));
}

TEST(LoopSources, InputArrivingLaterStillGoesBeforeQueuedItems) {
  ScriptedTerminal terminal;
  Channels channels;
  ASSERT_TRUE(channels.logs.first.send(daemon_line("l1")).has_value());
  ASSERT_TRUE(channels.logs.first.send(daemon_line("l2")).has_value());
  LoopSources sources(channels.setup(terminal));
  auto first = sources.next(false);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(describe(*first), "log l1");
  terminal.base.reads.push_back("q");
  EXPECT_EQ(drain(sources, false), (std::vector<std::string>{key_text(U'q'), "log l2", "end"}));
}

TEST(LoopSources, WithoutTheTickAnIdleWaitDeliversNothingButTheEnd) {
  ScriptedTerminal terminal;
  Channels channels;
  LoopSources sources(channels.setup(terminal));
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
  terminal.script.push_back([] {});  // one more wait after the channels closed
  EXPECT_EQ(drain(sources, false), (std::vector<std::string>{"update 4", "log last", "end"}));
}

TEST(LoopSources, WithoutAnEventListenerTheOtherSourcesStillServe) {
  ScriptedTerminal terminal;
  Channels channels;
  ASSERT_TRUE(channels.notifications.first.send("hello").has_value());
  SourceSetup setup = channels.setup(terminal);
  setup.updates = nullptr;
  LoopSources sources(std::move(setup));
  EXPECT_EQ(drain(sources, false), (std::vector<std::string>{"notification hello", "end"}));
}

TEST(LoopSources, ASizeChangeIsATerminalEvent) {
  ScriptedTerminal terminal;
  Channels channels;
  LoopSources sources(channels.setup(terminal));
  terminal.script.push_back([&] { terminal.base.size = {100, 40}; });
  EXPECT_EQ(drain(sources, false), (std::vector<std::string>{term::describe(term::ResizeEvent{100, 40}), "end"}));
}

}  // namespace
}  // namespace orbelin::app
