/*
 * Tests decoding of the event stream and log stream items from hand-built wire bytes, and the
 * conversion of a decoded event into its typed value. The decoding tests assemble fields with
 * field_bytes and field_varint, then check which member the event ends up holding: the last member
 * on the wire, merged repeats of one kind, unknown tags, wrong wire types and UTF-8 text. The
 * conversion tests fill one member per case through event_of, some from the demo scenario's
 * settings, relay list and access method. They then compare the variant index, or the error kind
 * and its cause chain. The leak info tests check that the address list converts all or nothing.
 */
#include "management-interface/types/conversions/daemon_event.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "management-interface/testing/wire.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::management {
namespace {

using namespace orbelin::management::testing;

TEST(DaemonEventDecoding, TheLastMemberOnTheWireIsTheEvent) {
  // settings (tag 2) first, then tunnel_state (tag 1) holding Disconnecting(Block).
  const auto decoded =
      decode_daemon_event(field_bytes(2, "") + field_bytes(1, field_bytes(4, hex("08 01"))));
  // The error text is streamed only when the assertion fails, so a decoding failure shows the
  // decoder's own message.
  ASSERT_TRUE(decoded) << decoded.error().message;
  ASSERT_EQ(decoded->event_case(), proto::DaemonEvent::kTunnelState);
  // Reading the nested value, and not only the case, shows that the inner message of the later
  // member was decoded in full.
  EXPECT_EQ(decoded->tunnel_state().disconnecting().after_disconnect(), 1);
}

// Unlike the test above, both members here are of the same kind. Protobuf merges the second into
// the first, so repeated fields concatenate and singular ones take the later value.
TEST(DaemonEventDecoding, RepeatedMembersOfTheSameKindMerge) {
  // Two leak_info members: the address lists join, the later interface wins.
  const auto decoded =
      decode_daemon_event(field_bytes(8, field_bytes(1, "10.0.0.1") + field_bytes(2, "eth0")) +
                          field_bytes(8, field_bytes(1, "fe80::1") + field_bytes(2, "wlan0")));
  ASSERT_TRUE(decoded) << decoded.error().message;
  ASSERT_EQ(decoded->event_case(), proto::DaemonEvent::kLeakInfo);
  EXPECT_EQ(decoded->leak_info().ip_addrs_size(), 2);
  EXPECT_EQ(decoded->leak_info().interface(), "wlan0");
}

TEST(DaemonEventDecoding, UnknownKindsAndEmptyEventsHaveNoMember) {
  // The three inputs are empty bytes, a length-delimited field at tag 9 and a varint at tag 40.
  // None is a known member, so each is skipped and decoding succeeds with no member set.
  for (const std::string& bytes :
       {std::string(), field_bytes(9, field_bytes(1, "x")), field_varint(40, 1)}) {
    const auto decoded = decode_daemon_event(bytes);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->event_case(), proto::DaemonEvent::EVENT_NOT_SET);
  }
}

TEST(DaemonEventDecoding, AMemberThatIsNotAMessageFails) {
  // Tag 3 is a known member, so a varint there is a decode error and is not skipped like an
  // unknown tag. The expected text names the field and both wire types.
  const auto decoded = decode_daemon_event(field_varint(3, 1));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().message,
            "failed to decode Protobuf message: DaemonEvent.event: invalid wire type: Varint "
            "(expected LengthDelimited)");
}

TEST(LogMessageDecoding, TextMustBeUtf8) {
  // Multi-byte UTF-8 passes through unchanged, and an empty input decodes to an empty message. A
  // lone 0xff byte fails the whole decode, with the field path in the text.
  const auto line = decode_log_message(field_bytes(1, "[daemon][INFO] Tunnel up \xe2\x9c\x93"));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->message(), "[daemon][INFO] Tunnel up \xe2\x9c\x93");
  const auto empty = decode_log_message("");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->message(), "");
  const auto invalid = decode_log_message(field_bytes(1, "bad \xff byte"));
  ASSERT_FALSE(invalid);
  EXPECT_EQ(
      invalid.error().message,
      "failed to decode Protobuf message: LogMessage.message: invalid string value: data is not "
      "UTF-8 encoded");
}

// Lets a lambda fill a default event, so that each case table can hold ready-made events as plain
// values.
proto::DaemonEvent event_of(const std::function<void(proto::DaemonEvent&)>& fill) {
  proto::DaemonEvent event;
  fill(event);
  return event;
}

TEST(DaemonEventConversion, EachKindConvertsToItsOwnValue) {
  // The demo values give the settings, relay list and access method cases members that convert.
  // The other cases set only a field or two by hand.
  const auto demo = orbelin::testing::build_demo_scenario(1700000000);
  struct Case {
    const char* name;
    proto::DaemonEvent event;
    std::size_t kind;  // the index of the alternative
  };
  const Case cases[] = {
      {"tunnel state", event_of([](auto& e) { e.mutable_tunnel_state()->mutable_disconnecting(); }),
       0},
      {"settings", event_of([&](auto& e) { *e.mutable_settings() = demo.settings; }), 1},
      {"relay list", event_of([&](auto& e) { *e.mutable_relay_list() = demo.relay_list; }), 2},
      {"version info", event_of([](auto& e) { e.mutable_version_info()->set_supported(true); }), 3},
      {"device event",
       event_of([](auto& e) { e.mutable_device_event()->mutable_new_state()->set_state(1); }), 4},
      {"remove device event", event_of([](auto& e) { e.mutable_remove_device_event(); }), 5},
      {"new access method",
       event_of([&](auto& e) { *e.mutable_new_access_method() = demo.current_access_method; }), 6},
      {"leak info", event_of([](auto& e) { e.mutable_leak_info()->add_ip_addrs("10.0.0.1"); }), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy is made because try_from_proto takes an rvalue, while the table entry is const.
    auto converted = try_from_proto(proto::DaemonEvent(c.event));
    ASSERT_TRUE(converted) << converted.error().debug();
    // The kind numbers 0 to 7 in the table must follow the order of the alternatives in
    // types::DaemonEvent's variant.
    EXPECT_EQ(converted->value.index(), c.kind);
  }
}

TEST(DaemonEventConversion, FailuresNameWhatWentWrong) {
  struct Case {
    const char* name;
    proto::DaemonEvent event;
    ManagementErrorKind kind;
    const char* cause;  // the conversion text, when InvalidResponse
  };
  // The device event case fails with "invalid event" and not a missing state, because the cause is
  // checked before the state.
  const Case cases[] = {
      {"no member", proto::DaemonEvent(), ManagementErrorKind::MissingDaemonEvent, ""},
      {"empty tunnel state", event_of([](auto& e) { e.mutable_tunnel_state(); }),
       ManagementErrorKind::InvalidResponse, "invalid tunnel state"},
      {"settings without relay settings", event_of([](auto& e) { e.mutable_settings(); }),
       ManagementErrorKind::InvalidResponse, "missing relay settings"},
      {"relay list without WireGuard data", event_of([](auto& e) { e.mutable_relay_list(); }),
       ManagementErrorKind::InvalidResponse, "missing wireguard data"},
      {"device event with cause 5 and no state",
       event_of([](auto& e) { e.mutable_device_event()->set_cause(5); }),
       ManagementErrorKind::InvalidResponse, "invalid event"},
      {"leak address", event_of([](auto& e) { e.mutable_leak_info()->add_ip_addrs("nowhere"); }),
       ManagementErrorKind::IpAddr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto converted = try_from_proto(proto::DaemonEvent(c.event));
    ASSERT_FALSE(converted);
    EXPECT_EQ(converted.error().kind(), c.kind);
    // Only InvalidResponse carries the two-step chain of the response context and the conversion
    // text. MissingDaemonEvent and IpAddr are checked by kind alone.
    if (c.kind == ManagementErrorKind::InvalidResponse) {
      EXPECT_EQ(error_chain(converted.error()),
                (std::vector<std::string>{
                    "Failed to parse gRPC response",
                    std::string("Invalid argument for type conversion: ") + c.cause}));
    }
  }
  EXPECT_EQ(try_from_proto(proto::DaemonEvent()).error().display(), "Missing daemon event");
}

proto::LeakInfo leak(std::initializer_list<const char*> addresses) {
  proto::LeakInfo info;
  for (const char* address : addresses) info.add_ip_addrs(address);
  info.set_interface("eth0");
  return info;
}

TEST(LeakInfoConversion, ParsesEveryAddressOrFailsWholly) {
  // Duplicates are kept and order is preserved, so three texts give three addresses, with the IPv6
  // one at index 1.
  auto two = try_from_proto(leak({"10.0.0.1", "fe80::1", "10.0.0.1"}));
  ASSERT_TRUE(two);
  ASSERT_EQ(two->ip_addrs.size(), 3u);
  EXPECT_EQ(two->ip_addrs[1].to_string(), "fe80::1");
  EXPECT_EQ(two->interface, "eth0");

  // An empty address list is not an error: it converts to an empty vector.
  auto none = try_from_proto(leak({}));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->ip_addrs.empty());

  // The rejected texts are free text, an address with a port, a bracketed IPv6, an IPv6 with a
  // zone and an empty string. Each comes after two valid addresses, which shows that earlier
  // successes are dropped.
  for (const char* bad : {"not an address", "10.0.0.1:80", "[fe80::1]", "fe80::1%eth0", ""}) {
    SCOPED_TRACE(bad);
    auto failed = try_from_proto(leak({"10.0.0.1", "fe80::1", bad}));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind(), ManagementErrorKind::IpAddr);
    EXPECT_EQ(failed.error().display(), "Failed to parse IP Address");
  }
}

}  // namespace
}  // namespace orbelin::management
