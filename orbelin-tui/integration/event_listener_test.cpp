#include "orbelin-tui/integration/event_listener.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "logging/capture.hpp"
#include "logging/logging.hpp"
#include "management-interface/types/conversions/device.hpp"
#include "management-interface/types/conversions/relay_list.hpp"
#include "management-interface/types/conversions/tunnel_state.hpp"
#include "management-interface/types/conversions/version.hpp"
#include "orbelin-tui/integration/listener_test_support.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/integration/tolerant_settings.hpp"
#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::integration {
namespace {

namespace proto = ::orbelin_daemon::management_interface;
using logging::Event;
using logging::Level;
using orbelin::testing::build_demo_scenario;
using orbelin::testing::serve_scenario;
using orbelin::testing::DemoScenario;
using FakeMethod = orbelin::testing::Method;
using std::chrono::seconds;
using testing::DaemonFixture;
using testing::GatedSleep;
using testing::kWaitGuard;

constexpr std::string_view kEmptyEnvelope =
    "daemon emitted an empty event envelope; dropping and keeping listener alive";
constexpr std::string_view kNotConvertible =
    "daemon event failed to decode (likely version skew); dropping and keeping listener alive";

constexpr std::string_view kStateReadFailed =
    "daemon state read after resubscribing failed; keeping the last known value and the "
    "listener alive";

Event empty_envelope() {
  return Event{Level::Warn, std::string(tolerant::kLogTarget), std::string(kEmptyEnvelope), {}};
}
Event not_convertible(std::string error) {
  return Event{Level::Warn,
               std::string(tolerant::kLogTarget),
               std::string(kNotConvertible),
               {{"error", std::move(error)}}};
}

const DemoScenario& demo() {
  static const DemoScenario scenario = build_demo_scenario(1'700'000'000);
  return scenario;
}

proto::DaemonEvent tunnel_state_event() {
  proto::DaemonEvent event;
  *event.mutable_tunnel_state() = demo().tunnel_state;
  return event;
}

proto::DaemonEvent settings_event(std::optional<std::uint32_t> mtu = std::nullopt) {
  proto::DaemonEvent event;
  *event.mutable_settings() = demo().settings;
  if (mtu) event.mutable_settings()->mutable_tunnel_options()->set_mtu(*mtu);
  return event;
}

proto::DaemonEvent device_event(int cause) {
  proto::DaemonEvent event;
  event.mutable_device_event()->set_cause(cause);
  *event.mutable_device_event()->mutable_new_state() = demo().device_state;
  return event;
}

Event lwo_patched() {
  return Event{Level::Warn,
               std::string(tolerant::kLogTarget),
               "patching missing daemon field with synthesized default; version skew suspected",
               {{"field", "ObfuscationSettings.lwo"}}};
}

// The domain value the strict conversion makes of a payload.
template <class Message>
auto converted(Message message) {
  return std::move(*management::try_from_proto(std::move(message)));
}

struct UpdateCase {
  std::string name;
  std::function<proto::DaemonEvent()> event;
  std::optional<DaemonUpdate> update;
  std::vector<Event> events;
};

std::vector<UpdateCase> update_cases() {
  const auto settings = [] {
    return tolerant::convert_settings(proto::Settings(demo().settings)).value();
  };
  std::vector<UpdateCase> cases = {
      {"tunnel state", tunnel_state_event, DaemonUpdate{converted(demo().tunnel_state)}, {}},
      {"settings", [] { return settings_event(); }, DaemonUpdate{settings()}, {}},
      {"relay list",
       [] {
         proto::DaemonEvent event;
         *event.mutable_relay_list() = demo().relay_list;
         return event;
       },
       DaemonUpdate{converted(demo().relay_list)},
       {}},
      {"version info",
       [] {
         proto::DaemonEvent event;
         *event.mutable_version_info() = demo().version_info;
         return event;
       },
       DaemonUpdate{converted(demo().version_info)},
       {}},
      {"device event: the new state, without its cause",
       [] { return device_event(4); },
       DaemonUpdate{converted(demo().device_state)},
       {}},
      {"device event with cause 5",
       [] { return device_event(5); },
       std::nullopt,
       {not_convertible("Failed to parse gRPC response")}},
      {"device event without state",
       [] {
         proto::DaemonEvent event;
         event.mutable_device_event()->set_cause(1);
         return event;
       },
       std::nullopt,
       {not_convertible("Failed to parse gRPC response")}},
      {"removed device: dropped",
       [] {
         proto::DaemonEvent event;
         *event.mutable_remove_device_event()->mutable_new_device_list() = demo().devices.devices();
         return event;
       },
       std::nullopt,
       {}},
      {"removed device that does not convert",
       [] {
         proto::DaemonEvent event;
         event.mutable_remove_device_event()->add_new_device_list()->set_id("no creation time");
         return event;
       },
       std::nullopt,
       {not_convertible("Failed to parse gRPC response")}},
      {"new access method: dropped",
       [] {
         proto::DaemonEvent event;
         *event.mutable_new_access_method() = demo().current_access_method;
         return event;
       },
       std::nullopt,
       {}},
      {"new access method that does not convert",
       [] {
         proto::DaemonEvent event;
         event.mutable_new_access_method()->set_name("no id");
         return event;
       },
       std::nullopt,
       {not_convertible("Failed to parse gRPC response")}},
      {"leak information: dropped",
       [] {
         proto::DaemonEvent event;
         event.mutable_leak_info()->add_ip_addrs("10.0.0.1");
         event.mutable_leak_info()->add_ip_addrs("fe80::1");
         return event;
       },
       std::nullopt,
       {}},
      {"leak information with a bad address",
       [] {
         proto::DaemonEvent event;
         event.mutable_leak_info()->add_ip_addrs("10.0.0.1");
         event.mutable_leak_info()->add_ip_addrs("no address");
         return event;
       },
       std::nullopt,
       {not_convertible("Failed to parse IP Address")}},
      {"tunnel state without a state",
       [] {
         proto::DaemonEvent event;
         event.mutable_tunnel_state();
         return event;
       },
       std::nullopt,
       {not_convertible("Failed to parse gRPC response")}},
      {"settings the repair cannot save",
       [] {
         proto::DaemonEvent event = settings_event();
         event.mutable_settings()->clear_relay_settings();
         return event;
       },
       std::nullopt,
       {not_convertible("Failed to parse gRPC response")}},
      {"empty envelope", [] { return proto::DaemonEvent{}; }, std::nullopt, {empty_envelope()}},
      {"a kind added by a newer daemon",
       [] {
         proto::DaemonEvent event;
         // Field 9, length-delimited, empty: skipped by the decoder.
         EXPECT_TRUE(event.ParseFromString(std::string("\x4a\x00", 2)));
         return event;
       },
       std::nullopt,
       {empty_envelope()}},
  };
  // A daemon without LWO: the settings come through, repaired, after the repair's WARN.
  proto::Settings without_lwo = demo().settings;
  without_lwo.mutable_obfuscation_settings()->clear_lwo();
  cases.push_back({"settings without LWO",
                   [without_lwo] {
                     proto::DaemonEvent event;
                     *event.mutable_settings() = without_lwo;
                     return event;
                   },
                   DaemonUpdate{settings()},
                   {lwo_patched()}});
  return cases;
}

TEST(UpdateFromEvent, EachKindConvertsOrDropsWithItsEvents) {
  for (const UpdateCase& c : update_cases()) {
    SCOPED_TRACE(c.name);
    logging::testing::ScopedCapture capture;
    const std::optional<DaemonUpdate> update = tolerant::update_from_event(c.event());
    EXPECT_EQ(capture.events(), c.events);
    ASSERT_EQ(update.has_value(), c.update.has_value());
    if (update) {
      EXPECT_EQ(update->index(), c.update->index());
      EXPECT_TRUE(*update == *c.update);
    }
  }
}

TEST(UpdateFromEvent, VariantsInTheirOrder) {
  EXPECT_TRUE((std::is_same_v<std::variant_alternative_t<0, DaemonUpdate>, tunnel::TunnelState>));
  EXPECT_TRUE((std::is_same_v<std::variant_alternative_t<1, DaemonUpdate>, types::Settings>));
  EXPECT_TRUE((std::is_same_v<std::variant_alternative_t<2, DaemonUpdate>, types::DeviceState>));
  EXPECT_TRUE(
      (std::is_same_v<std::variant_alternative_t<3, DaemonUpdate>, version::AppVersionInfo>));
  EXPECT_TRUE((std::is_same_v<std::variant_alternative_t<4, DaemonUpdate>, types::RelayList>));
}

class EventListenerTest : public DaemonFixture {
 protected:
  // The MTU of a settings update; none for any other update.
  static std::optional<std::uint16_t> mtu_of(const std::optional<DaemonUpdate>& update) {
    const auto* settings = update ? std::get_if<types::Settings>(&*update) : nullptr;
    if (settings == nullptr) return std::nullopt;
    return settings->tunnel_options.mtu;
  }

  // The variant index of an update; none when none came.
  static std::optional<std::size_t> kind_of(const std::optional<DaemonUpdate>& update) {
    if (!update) return std::nullopt;
    return update->index();
  }

  // A daemon that answers the reads of a new subscription.
  void SetUp() override {
    DaemonFixture::SetUp();
    serve_scenario(daemon_, demo());
  }

  void push(const proto::DaemonEvent& event) { daemon_.push_item(FakeMethod::EventsListen, event); }

  // Takes the tunnel state, settings and device a new subscription sends first.
  static void expect_catch_up(EventListener& listener) {
    for (std::size_t kind = 0; kind < 3; ++kind) EXPECT_EQ(kind_of(receive(listener)), kind);
  }

  static std::optional<DaemonUpdate> receive(EventListener& listener) {
    auto update = listener.updates.recv_for(kWaitGuard);
    if (!update) return std::nullopt;
    return std::move(*update);
  }
};

// Updates arrive in stream order; dropped events leave the stream open.
TEST_F(EventListenerTest, DeliversUpdatesAndKeepsListeningPastDroppedEvents) {
  logging::testing::ScopedCapture capture(Level::Warn);
  std::expected<EventListener, CallError> listener = RpcClient::start_event_listener();
  ASSERT_TRUE(listener.has_value()) << listener.error().debug();
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));

  push(tunnel_state_event());
  push(proto::DaemonEvent{});
  push(device_event(7));
  push(settings_event(1380));

  EXPECT_EQ(kind_of(receive(*listener)), 0U);
  EXPECT_EQ(mtu_of(receive(*listener)), 1380);
  EXPECT_EQ(
      capture.events(),
      (std::vector<Event>{empty_envelope(), not_convertible("Failed to parse gRPC response")}));
  EXPECT_EQ(daemon_.subscriber_count(FakeMethod::EventsListen), 1U);
  EXPECT_EQ(listener->updates.try_recv().error(), runtime::TryRecvError::Empty);
}

// The run loop reads nothing for a while: the listener holds the updates back
// instead of dropping them, and every one of them arrives in order.
TEST_F(EventListenerTest, FullChannelMakesTheListenerWaitAndLosesNothing) {
  EventListener listener = spawn_event_listener(connect());
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  constexpr std::uint32_t kCount = 3 * kEventChannelCapacity;
  for (std::uint32_t mtu = 1; mtu <= kCount; ++mtu) push(settings_event(mtu));
  for (std::uint32_t mtu = 1; mtu <= kCount; ++mtu) {
    ASSERT_EQ(mtu_of(receive(listener)), mtu);
  }
}

// The run loop has gone: the listener notices at its next send and ends by
// itself, closing its subscription.
TEST_F(EventListenerTest, GoneReceiverEndsTheListenerAtItsNextSend) {
  EventListener listener = spawn_event_listener(connect());
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  { [[maybe_unused]] auto gone = std::move(listener.updates); }
  EXPECT_FALSE(listener.thread.wait_until_finished(std::chrono::steady_clock::duration::zero()));

  push(tunnel_state_event());
  EXPECT_TRUE(listener.thread.wait_until_finished(kWaitGuard));
  EXPECT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));
}

// Ending the program while the listener waits in a stream read: the handle
// stops it and the join returns.
TEST_F(EventListenerTest, StopEndsAStreamRead) {
  std::optional<EventListener> listener = spawn_event_listener(connect());
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  listener.reset();
  EXPECT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));
}

// The same while it waits for room in a full channel that nobody reads.
TEST_F(EventListenerTest, StopEndsAWaitForRoom) {
  EventListener listener = spawn_event_listener(connect());
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  for (std::size_t i = 0; i <= kEventChannelCapacity; ++i) push(tunnel_state_event());
  [[maybe_unused]] auto updates = std::move(listener.updates);  // stays open while the thread stops
  // A moment lets the listener fill the channel and block on the last update
  // (the test passes either way; it hangs only when the stop cannot end that wait).
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  listener.thread.request_stop();
  listener.thread.join();
}

// The same while it sleeps in the back-off (with a wait that would last an hour).
TEST_F(EventListenerTest, StopEndsABackoffWait) {
  std::latch sleeping(1);
  ListenerOptions options;
  options.sleep = [&](seconds, const runtime::StopToken& stop) {
    sleeping.count_down();
    return sleep_unless_stopped(std::chrono::hours{1}, stop);
  };
  EventListener listener = spawn_event_listener(connect(), nullptr, std::move(options));
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  daemon_.end_streams(FakeMethod::EventsListen);
  sleeping.wait();
  listener.thread.request_stop();
  listener.thread.join();
}

// The daemon restarts: the stream ends, the listener waits 1 s and finds the
// daemon still down, then 2 s and 4 s; after that it is back, and the
// listener subscribes again and delivers what comes next.
TEST_F(EventListenerTest, ResubscribesAfterTheDaemonRestarts) {
  GatedSleep gate;
  ListenerOptions options;
  options.sleep = gate.sleep();
  EventListener listener = spawn_event_listener(connect(), nullptr, std::move(options));
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));

  daemon_.stop();
  for (std::size_t waits = 1; waits <= 2; ++waits) {
    gate.wait_for_asks(waits);
    gate.release();  // the attempt after it finds no daemon
  }
  EXPECT_EQ(gate.wait_for_asks(3), (std::vector<seconds>{seconds{1}, seconds{2}, seconds{4}}));
  ASSERT_TRUE(daemon_.restart().has_value());
  gate.release();
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));

  push(settings_event(1280));
  expect_catch_up(listener);
  EXPECT_EQ(mtu_of(receive(listener)), 1280);
  EXPECT_EQ(gate.wait_for_asks(3).size(), 3U);
}

// A stream item that is no DaemonEvent ends the subscription without a word;
// the listener subscribes again after a back-off. A second end right after
// starts the back-off afresh at 1 s.
TEST_F(EventListenerTest, UndecodableItemEndsTheSubscriptionSilently) {
  logging::testing::ScopedCapture capture(Level::Warn);
  GatedSleep gate;
  ListenerOptions options;
  options.sleep = gate.sleep();
  EventListener listener = spawn_event_listener(connect(), nullptr, std::move(options));
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));

  daemon_.push_item(FakeMethod::EventsListen, std::string("\xff\xff\xff", 3));
  EXPECT_EQ(gate.wait_for_asks(1), std::vector<seconds>{seconds{1}});
  ASSERT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));
  gate.release();
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  expect_catch_up(listener);

  daemon_.end_streams(FakeMethod::EventsListen);
  EXPECT_EQ(gate.wait_for_asks(2), (std::vector<seconds>{seconds{1}, seconds{1}}));
  ASSERT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));
  gate.release();
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  expect_catch_up(listener);

  push(settings_event(1280));
  EXPECT_EQ(mtu_of(receive(listener)), 1280);
  EXPECT_EQ(daemon_.request_count(FakeMethod::EventsListen), 3U);
  EXPECT_TRUE(capture.events().empty());
}

// The daemon's state as it answers the reads after a new subscription; the
// settings carry no LWO entry, so their reading shows the tolerant path.
class CatchUpTest : public EventListenerTest {
 protected:
  void SetUp() override {
    EventListenerTest::SetUp();
    daemon_.set_reply(FakeMethod::GetSettings, settings_without_lwo());
  }

  static proto::Settings settings_without_lwo() {
    proto::Settings settings = demo().settings;
    settings.mutable_obfuscation_settings()->clear_lwo();
    return settings;
  }

  // A listener whose back-off waits for the test's release.
  EventListener spawn_gated() {
    ListenerOptions options;
    options.sleep = gate_.sleep();
    return spawn_event_listener(connect(), nullptr, std::move(options));
  }

  // Ends the current subscription and lets the listener subscribe again after
  // its back-off's `waits`th wait.
  void lose_stream(std::size_t waits = 1) {
    daemon_.end_streams(FakeMethod::EventsListen);
    gate_.wait_for_asks(waits);
    ASSERT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));
    gate_.release();
  }

  std::size_t state_reads() const {
    return daemon_.request_count(FakeMethod::GetTunnelState) +
           daemon_.request_count(FakeMethod::GetSettings) +
           daemon_.request_count(FakeMethod::GetDevice);
  }

  GatedSleep gate_;
};

// The first subscription reads nothing. After a lost stream the listener
// subscribes again, then reads the tunnel state, the settings (repaired, with
// the LWO flag written) and the device, and hands them over in that order
// before the next event.
TEST_F(CatchUpTest, ANewSubscriptionSendsTheDaemonsStateBeforeItsEvents) {
  const types::Settings repaired = tolerant::convert_settings(settings_without_lwo()).value();
  ASSERT_TRUE(tolerant::convert_settings(proto::Settings(demo().settings)).has_value());
  ASSERT_TRUE(tolerant::daemon_has_lwo());
  EventListener listener = spawn_gated();
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  // The event comes through after whatever the subscription might have read.
  push(tunnel_state_event());
  EXPECT_EQ(kind_of(receive(listener)), 0U);
  EXPECT_EQ(state_reads(), 0U);

  logging::testing::ScopedCapture capture(Level::Warn);
  daemon_.clear_requests();
  // An event the daemon sends while the first read is under way is not lost:
  // the new subscription is open by then, and it comes after the reads.
  daemon_.hold_calls(FakeMethod::GetTunnelState);
  lose_stream();
  ASSERT_TRUE(daemon_.wait_for_held_calls(FakeMethod::GetTunnelState, 1));
  EXPECT_EQ(daemon_.subscriber_count(FakeMethod::EventsListen), 1U);
  proto::DaemonEvent version;
  *version.mutable_version_info() = demo().version_info;
  push(version);
  daemon_.release_calls(FakeMethod::GetTunnelState);

  std::optional<DaemonUpdate> state = receive(listener);
  ASSERT_EQ(kind_of(state), 0U);
  EXPECT_TRUE(std::get<tunnel::TunnelState>(*state) == converted(demo().tunnel_state));
  std::optional<DaemonUpdate> settings = receive(listener);
  ASSERT_EQ(kind_of(settings), 1U);
  EXPECT_TRUE(std::get<types::Settings>(*settings) == repaired);
  EXPECT_FALSE(tolerant::daemon_has_lwo());
  std::optional<DaemonUpdate> device = receive(listener);
  ASSERT_EQ(kind_of(device), 2U);
  EXPECT_TRUE(std::get<types::DeviceState>(*device) == converted(demo().device_state));
  EXPECT_EQ(kind_of(receive(listener)), 3U);

  std::vector<std::optional<FakeMethod>> order;
  for (const orbelin::testing::RecordedRequest& request : daemon_.requests()) {
    order.push_back(request.method);
  }
  EXPECT_EQ(order, (std::vector<std::optional<FakeMethod>>{
                       FakeMethod::EventsListen, FakeMethod::GetTunnelState,
                       FakeMethod::GetSettings, FakeMethod::GetDevice}));
  // The repair warns as it does for the start-up's reading, and only then.
  EXPECT_EQ(capture.events(), std::vector<Event>{lwo_patched()});

  // Every new subscription catches up again.
  lose_stream(2);
  expect_catch_up(listener);
  EXPECT_EQ(listener.updates.try_recv().error(), runtime::TryRecvError::Empty);
}

// A read that fails sends nothing in its place and warns once; the other
// reads are still made and the listener stays subscribed.
TEST_F(CatchUpTest, AFailedReadIsLeftOutWithAWarning) {
  struct Case {
    std::string name;
    std::function<void(orbelin::testing::FakeDaemon&)> script;
    std::string method;
    std::string error;
    std::vector<std::size_t> kinds;  // of the updates that still come
  };
  const std::vector<Case> cases = {
      {"tunnel state refused",
       [](auto& daemon) {
         daemon.fail_next(FakeMethod::GetTunnelState, grpc::StatusCode::PERMISSION_DENIED);
       },
       "GetTunnelState", "gRPC call returned error", {1, 2}},
      {"settings the repair cannot save",
       [](auto& daemon) {
         proto::Settings settings = demo().settings;
         settings.clear_relay_settings();
         daemon.set_reply(FakeMethod::GetSettings, settings);
       },
       "GetSettings", "Failed to parse gRPC response", {0, 2}},
      {"device unavailable",
       [](auto& daemon) {
         daemon.fail_next(FakeMethod::GetDevice, grpc::StatusCode::UNAVAILABLE);
       },
       "GetDevice", "gRPC call returned error", {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve_scenario(daemon_, demo());
    {
      GatedSleep gate;
      ListenerOptions options;
      options.sleep = gate.sleep();
      EventListener listener = spawn_event_listener(connect(), nullptr, std::move(options));
      ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
      c.script(daemon_);
      logging::testing::ScopedCapture capture(Level::Warn);
      daemon_.end_streams(FakeMethod::EventsListen);
      gate.wait_for_asks(1);
      gate.release();

      for (std::size_t kind : c.kinds) EXPECT_EQ(kind_of(receive(listener)), kind);
      ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
      push(settings_event(1300));
      EXPECT_EQ(mtu_of(receive(listener)), 1300);
      EXPECT_EQ(capture.events(),
                (std::vector<Event>{Event{Level::Warn,
                                          std::string(tolerant::kLogTarget),
                                          std::string(kStateReadFailed),
                                          {{"method", c.method}, {"error", c.error}}}}));
      EXPECT_EQ(gate.wait_for_asks(1).size(), 1U);
    }
    ASSERT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));
  }
}

// Quitting while the daemon holds a read after a new subscription (a daemon
// still starting, or wedged): the stop ends the read and the listener ends at
// once, without a warning about the read it cut short.
TEST_F(CatchUpTest, AStopEndsAHeldReadAtOnce) {
  // Settings that need no repair, so that nothing at all is logged.
  daemon_.set_reply(FakeMethod::GetSettings, demo().settings);
  const FakeMethod reads[] = {FakeMethod::GetTunnelState, FakeMethod::GetSettings,
                              FakeMethod::GetDevice};
  for (std::size_t held = 0; held < std::size(reads); ++held) {
    SCOPED_TRACE(held);
    daemon_.hold_calls(reads[held]);
    {
      EventListener listener = spawn_gated();
      ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
      logging::testing::ScopedCapture capture(Level::Warn);
      lose_stream(held + 1);
      ASSERT_TRUE(daemon_.wait_for_held_calls(reads[held], 1));
      EXPECT_EQ(state_reads(), held + 1);

      listener.thread.request_stop();
      EXPECT_TRUE(listener.thread.wait_until_finished(seconds{1}));
      EXPECT_TRUE(capture.events().empty());
      EXPECT_FALSE(listener.updates.try_recv().has_value());
    }
    daemon_.release_calls(reads[held]);
    daemon_.clear_requests();
    ASSERT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));
  }
}

// The run loop is gone when the listener catches up: its first send fails and
// the listener ends instead of subscribing on.
TEST_F(CatchUpTest, AGoneReceiverEndsTheListenerWhileItCatchesUp) {
  EventListener listener = spawn_gated();
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  { [[maybe_unused]] auto gone = std::move(listener.updates); }
  lose_stream();
  EXPECT_TRUE(listener.thread.wait_until_finished(kWaitGuard));
  EXPECT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));
}

TEST(EventListenerStart, NoDaemonStartsNothing) {
  orbelin::testing::SocketDir dir;
  management::testing::ScopedSocketPathEnv env(dir.socket("absent.sock"));
  std::expected<EventListener, CallError> listener = RpcClient::start_event_listener();
  ASSERT_FALSE(listener.has_value());
  ASSERT_NE(listener.error().rpc_error(), nullptr);
  EXPECT_EQ(listener.error().rpc_error()->kind(),
            management::ManagementErrorKind::GrpcTransportError);
}

}  // namespace
}  // namespace orbelin::integration
