/*
 * Tests the device and account conversions on hand-written wire bytes, first decoded with
 * decode<Message> and then converted. The helpers build a timestamp and a full device field by
 * field, with an optional created time and a replaceable key, so each case changes one input. The
 * cases cover the device's check order, the created time limits, the device state numbers, the
 * all-or-nothing device list, remove-device events, device event causes, the expiry rules shared
 * by account data and vouchers, and unsigned voucher seconds. They also check the encoding of
 * requests with empty fields and negative int32 values.
 */
#include "management-interface/types/conversions/device.hpp"

#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "management-interface/testing/wire.hpp"
#include "orbelin/management/decode.hpp"

namespace orbelin::management {
namespace {

using namespace orbelin::management::testing;

// Thirty-two bytes is the length the tests accept; 31, 33 and empty keys fail.
const std::string kKey(32, '\x07');

std::string timestamp_bytes(std::int64_t seconds, std::int32_t nanos) {
  // A Timestamp has seconds at tag 1 and nanos at tag 2, both varints.
  return field_varint(1, seconds) + field_varint(2, nanos);
}

// Device with every field, tag 4 included (not a field: skipped).
std::string device_bytes(const std::string& id,
                         std::optional<std::int64_t> created_seconds = 1'704'164'645,
                         const std::string& key = kKey) {
  // Id, name and key sit at tags 1 to 3, and hijack_dns is 1 at tag 5. The created time carries
  // 999 nanos, which the device conversion discards.
  std::string bytes = field_bytes(1, id) + field_bytes(2, "happy koala") + field_bytes(3, key) +
                      field_varint(4, 77) + field_varint(5, 1);
  if (created_seconds) bytes += field_bytes(6, timestamp_bytes(*created_seconds, 999));
  return bytes;
}

template <class Message>
Message decoded(const std::string& bytes) {
  auto message = decode<Message>(bytes);
  // A decode failure is recorded as a test failure, but a default message is still returned, so
  // the conversion below still runs.
  EXPECT_TRUE(message) << message.error().message;
  return message ? std::move(*message) : Message{};
}

std::string failure_text(const TypeConversionError& error) { return error.text(); }

TEST(DeviceStateConversion, LoggedInFromHandWrittenBytes) {
  const std::string bytes =
      field_varint(1, 0) +
      field_bytes(2, field_bytes(1, "1234567890") + field_bytes(2, device_bytes("d-1")));
  auto state = try_from_proto(decoded<proto::DeviceState>(bytes));
  ASSERT_TRUE(state) << failure_text(state.error());
  const types::AccountAndDevice* account = state->logged_in();
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->account_number, "1234567890");
  EXPECT_EQ(account->device.id, "d-1");
  EXPECT_EQ(account->device.name, "happy koala");
  EXPECT_EQ(account->device.pubkey, *types::PublicKey::from_bytes(kKey));
  EXPECT_TRUE(account->device.hijack_dns);
  // Whole seconds: the nanos of the wire are not looked at.
  EXPECT_EQ(account->device.created.to_iso8601(), "2024-01-02T03:04:05Z");
  // The 999 nanos written by device_bytes do not survive the conversion.
  EXPECT_EQ(account->device.created.nanosecond(), 0U);
}

TEST(DeviceStateConversion, FailuresAndStatesWithoutDevice) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<const char*> failure;  // none: converts
    std::size_t variant = 0;
  };
  // The key "short" fails the public key check. The logged out and revoked cases use this device
  // to show it is never read.
  const std::string bad_device =
      field_bytes(2, field_bytes(1, "1") + field_bytes(2, device_bytes("x", 1, "short")));
  const Case cases[] = {
      {"empty message", "", "missing account data"},
      {"account without device", field_bytes(2, field_bytes(1, "1234")), "missing device data"},
      {"logged out ignores a malformed device", field_varint(1, 1) + bad_device, std::nullopt, 1},
      {"revoked ignores a malformed device", field_varint(1, 2) + bad_device, std::nullopt, 2},
      {"logged out without device", field_varint(1, 1), std::nullopt, 1},
      {"state 3", field_varint(1, 3), "invalid device state"},
      {"state -1", field_varint(1, -1), "invalid device state"},
      {"state 3 with a device",
       field_varint(1, 3) + field_bytes(2, field_bytes(2, device_bytes("x"))),
       "invalid device state"},
      {"device failure is the result", bad_device, "invalid public key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = try_from_proto(decoded<proto::DeviceState>(c.bytes));
    if (c.failure) {
      ASSERT_FALSE(state);
      EXPECT_EQ(failure_text(state.error()), *c.failure);
    } else {
      ASSERT_TRUE(state) << failure_text(state.error());
      // Index 1 is logged out and index 2 is revoked in DeviceState's variant.
      EXPECT_EQ(state->value.index(), c.variant);
    }
  }
}

TEST(DeviceConversion, ChecksInOrder) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* failure;
  };
  const Case cases[] = {
      {"no created, bad key too", device_bytes("x", std::nullopt, "short"),
       "missing 'created' field"},
      {"created beyond the last year, bad key too", device_bytes("x", 8'210'266'876'800, "short"),
       "invalid timestamp"},
      {"created before the first year", device_bytes("x", -8'334'601'228'801), "invalid timestamp"},
      {"31-byte key", device_bytes("x", 0, std::string(31, 'k')), "invalid public key"},
      {"33-byte key", device_bytes("x", 0, std::string(33, 'k')), "invalid public key"},
      {"no key", field_bytes(6, ""), "invalid public key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = try_from_proto(decoded<proto::Device>(c.bytes));
    ASSERT_FALSE(device);
    EXPECT_EQ(failure_text(device.error()), c.failure);
  }
}

TEST(DeviceConversion, CreatedLimits) {
  struct Case {
    std::int64_t seconds;
    const char* iso;
  };
  const Case cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {8'210'266'876'799, "+262142-12-31T23:59:59Z"},
      {-8'334'601'228'800, "-262143-01-01T00:00:00Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    auto device = try_from_proto(decoded<proto::Device>(device_bytes("x", c.seconds)));
    ASSERT_TRUE(device) << failure_text(device.error());
    EXPECT_EQ(device->created.to_iso8601(), c.iso);
  }
}

TEST(DeviceListConversion, FirstFailureDropsEveryDevice) {
  // The third device fails on its missing created time. The fourth, with a bad key, is never
  // reached, so its text does not appear.
  const std::string three = field_bytes(1, device_bytes("a")) + field_bytes(1, device_bytes("b")) +
                            field_bytes(1, device_bytes("c", std::nullopt)) +
                            field_bytes(1, device_bytes("d", 0, "short"));
  auto devices = try_from_proto(decoded<proto::DeviceList>(three));
  ASSERT_FALSE(devices);
  EXPECT_EQ(failure_text(devices.error()), "missing 'created' field");

  auto in_order = try_from_proto(decoded<proto::DeviceList>(field_bytes(1, device_bytes("a")) +
                                                            field_bytes(1, device_bytes("b"))));
  ASSERT_TRUE(in_order);
  ASSERT_EQ(in_order->size(), 2U);
  EXPECT_EQ((*in_order)[0].id, "a");
  EXPECT_EQ((*in_order)[1].id, "b");

  // An empty list is not an error.
  auto none = try_from_proto(proto::DeviceList{});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(RemoveDeviceEventConversion, AccountAndRemainingDevices) {
  auto empty = try_from_proto(decoded<proto::RemoveDeviceEvent>(field_bytes(1, "1234")));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->account_number, "1234");
  EXPECT_TRUE(empty->new_device_list.empty());

  auto listed = try_from_proto(decoded<proto::RemoveDeviceEvent>(
      field_bytes(1, "1234") + field_bytes(2, device_bytes("a"))));
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->new_device_list.size(), 1U);
  EXPECT_EQ(listed->new_device_list[0].id, "a");

  auto failed =
      try_from_proto(decoded<proto::RemoveDeviceEvent>(field_bytes(2, device_bytes("a", 0, ""))));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failure_text(failed.error()), "invalid public key");
}

TEST(DeviceEventConversion, CauseThenStateThenConvertedState) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<const char*> failure;
  };
  const Case cases[] = {
      {"cause 5 without state", field_varint(1, 5), "invalid event"},
      {"cause -1", field_varint(1, -1) + field_bytes(2, field_varint(1, 1)), "invalid event"},
      {"cause 4 without state", field_varint(1, 4), "missing device state"},
      {"state fails", field_varint(1, 2) + field_bytes(2, ""), "missing account data"},
      {"cause 4, revoked", field_varint(1, 4) + field_bytes(2, field_varint(1, 2)), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto event = try_from_proto(decoded<proto::DeviceEvent>(c.bytes));
    if (c.failure) {
      ASSERT_FALSE(event);
      EXPECT_EQ(failure_text(event.error()), *c.failure);
    } else {
      ASSERT_TRUE(event) << failure_text(event.error());
      EXPECT_EQ(event->cause, 4);
      EXPECT_EQ(event->new_state, types::DeviceState{types::DeviceState::Revoked{}});
    }
  }
}

// The expiry of account data and of a redeemed voucher: present, in range,
// with nanoseconds up to a leap second in second 59.
TEST(ExpiryConversion, AccountDataAndVoucherShareTheRules) {
  struct Case {
    const char* name;
    std::optional<std::string> expiry;  // the Timestamp bytes; none: absent
    std::optional<const char*> failure;
    std::uint32_t nanosecond = 0;
  };
  const Case cases[] = {
      {"absent", std::nullopt, "missing expiry"},
      {"present and empty", "", std::nullopt},
      {"nanos 999999999", timestamp_bytes(0, 999'999'999), std::nullopt, 999'999'999},
      {"leap second in second 59", timestamp_bytes(59, 1'500'000'000), std::nullopt, 1'500'000'000},
      {"leap nanos outside second 59", timestamp_bytes(58, 1'500'000'000), "invalid timestamp"},
      {"nanos -1", timestamp_bytes(0, -1), "invalid timestamp"},
      {"seconds out of range", timestamp_bytes(8'210'266'876'800, 0), "invalid timestamp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string account = field_bytes(1, "acc");
    std::string voucher = field_varint(1, 2'592'000);
    // The same Timestamp bytes go to tag 2 of both messages, so both conversions must give the
    // same result.
    if (c.expiry) {
      account += field_bytes(2, *c.expiry);
      voucher += field_bytes(2, *c.expiry);
    }
    auto data = try_from_proto(decoded<proto::AccountData>(account));
    auto submission = try_from_proto(decoded<proto::VoucherSubmission>(voucher));
    if (c.failure) {
      ASSERT_FALSE(data);
      ASSERT_FALSE(submission);
      EXPECT_EQ(failure_text(data.error()), *c.failure);
      EXPECT_EQ(failure_text(submission.error()), *c.failure);
    } else {
      ASSERT_TRUE(data) << failure_text(data.error());
      ASSERT_TRUE(submission) << failure_text(submission.error());
      EXPECT_EQ(data->id, "acc");
      EXPECT_EQ(data->expiry.nanosecond(), c.nanosecond);
      EXPECT_EQ(submission->seconds_added, 2'592'000U);
      EXPECT_EQ(submission->new_expiry, data->expiry);
    }
  }
}

TEST(VoucherSubmissionConversion, SecondsAddedIsUnsigned64) {
  // The varint -1 read as an unsigned 64-bit field gives 2^64 − 1, and the expiry keeps its 5
  // nanos.
  auto submission = try_from_proto(decoded<proto::VoucherSubmission>(
      field_varint(1, -1) + field_bytes(2, timestamp_bytes(1'704'164'645, 5))));
  ASSERT_TRUE(submission);
  EXPECT_EQ(submission->seconds_added, 18'446'744'073'709'551'615U);
  EXPECT_EQ(submission->new_expiry.unix_seconds(), 1'704'164'645);
  EXPECT_EQ(submission->new_expiry.nanosecond(), 5U);
}

TEST(RequestEncoding, DeviceRemovalAndNegativeInt32) {
  struct Case {
    const char* name;
    std::string encoded;
    std::string expected;
  };
  proto::QuantumResistantState quantum;
  quantum.set_state(-1);
  google::protobuf::Int32Value pid;
  pid.set_value(-1);
  google::protobuf::Int32Value zero;
  // Both int32 messages set to -1 must serialize to these same bytes, while a zero value
  // serializes to nothing.
  const std::string minus_one = hex("08 ff ff ff ff ff ff ff ff ff 01");
  const Case cases[] = {
      {"both", device_removal_to_proto("1234", "d-1").SerializeAsString(),
       hex("0a 04 31 32 33 34 12 03 64 2d 31")},
      {"empty device id", device_removal_to_proto("1234", "").SerializeAsString(),
       hex("0a 04 31 32 33 34")},
      {"empty account", device_removal_to_proto("", "d").SerializeAsString(), hex("12 01 64")},
      {"both empty", device_removal_to_proto("", "").SerializeAsString(), ""},
      {"quantum state -1", quantum.SerializeAsString(), minus_one},
      {"process id -1", pid.SerializeAsString(), minus_one},
      {"process id 0", zero.SerializeAsString(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.encoded, c.expected);
  }
}

}  // namespace
}  // namespace orbelin::management
