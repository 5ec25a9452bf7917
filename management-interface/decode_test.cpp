/*
 * Pins down the protobuf decoder's contract with hand-built wire bytes: which inputs decode, which
 * fail, and the exact failure text, including the chain of message and field names from the
 * failing field outward. The wire helpers compose keys, varints and length-delimited fields, so
 * each test can place a fault at a chosen depth. Covered are unknown fields, padded varints,
 * packed and unpacked repeats, malformed input, the nesting limit, arena allocation and empty
 * input.
 */
#include "orbelin/management/decode.hpp"

#include <gtest/gtest.h>

#include <string>

#include "management-interface/testing/wire.hpp"
#include "management_interface.pb.h"

namespace orbelin::management {
namespace {

namespace proto = ::orbelin_daemon::management_interface;
using testing::field_bytes;
using testing::field_fixed64;
using testing::field_varint;
using testing::hex;
using testing::key;
using testing::varint;

// Decodes into a fresh instance of the prototype's type, so one helper serves any message; it
// expects failure and returns the error text, or an empty string if decoding succeeded.
std::string decode_failure(std::string_view bytes, const google::protobuf::Message& prototype) {
  std::unique_ptr<google::protobuf::Message> message(prototype.New());
  auto decoded = decode_into(bytes, *message);
  // On an unexpected success the decoded content is printed to help diagnosis.
  EXPECT_FALSE(decoded) << "decoded: " << message->ShortDebugString();
  return decoded ? std::string() : decoded.error().message;
}

// A relay whose weight (fixed64) arrives as a varint, three levels down.
TEST(Decode, AKnownFieldWithTheWrongWireTypeFailsNamingEveryLevel) {
  // Built innermost first; each level is wrapped as a length-delimited field of its parent.
  const std::string relay = field_bytes(1, "se-got-wg-001") + field_varint(8, 5);
  const std::string city = field_bytes(5, relay);
  const std::string country = field_bytes(3, city);
  const std::string list = field_bytes(1, country);
  // The names run from the failing field outward to the top-level message, each written as
  // Message.field.
  EXPECT_EQ(decode_failure(list, proto::RelayList()),
            "failed to decode Protobuf message: Relay.weight: RelayListCity.relays: "
            "RelayListCountry.cities: RelayList.countries: "
            "invalid wire type: Varint (expected SixtyFourBit)");
}

TEST(Decode, OneofMembersAreNamedByTheirOneof) {
  // TunnelState.disconnected sent as a varint.
  EXPECT_EQ(decode_failure(field_varint(1, 1), proto::TunnelState()),
            "failed to decode Protobuf message: TunnelState.state: "
            "invalid wire type: Varint (expected LengthDelimited)");
  // GeoIpLocation.ipv4 (a proto3 optional) holding bytes that are not UTF-8.
  const std::string location = field_bytes(1, "\xff\xfe");
  // The location sits two levels inside TunnelState; the member chosen at the top is named by its
  // oneof, state, not by the member's own name.
  EXPECT_EQ(decode_failure(field_bytes(1, field_bytes(1, location)), proto::TunnelState()),
            "failed to decode Protobuf message: GeoIpLocation.ipv4: "
            "Disconnected.disconnected_location: TunnelState.state: "
            "invalid string value: data is not UTF-8 encoded");
}

TEST(Decode, SkipsFieldsTheMessageDoesNotDefine) {
  // LogMessage: field 1 "hi", then unknown fields of every wire type.
  const std::string bytes = field_bytes(1, "hi") + field_varint(9, 300) + field_fixed64(10, 1) +
                            key(11, 5) + hex("01020304") + field_bytes(12, "xyz") + key(13, 3) +
                            field_varint(1, 7) + key(13, 4);
  // Unknown fields are skipped, a group included, and the field 1 inside that group does not
  // overwrite the message.
  const auto decoded = decode<proto::LogMessage>(bytes);
  ASSERT_TRUE(decoded) << decoded.error().message;
  EXPECT_EQ(decoded->message(), "hi");
}

TEST(Decode, AcceptsKeysAndLengthsPaddedToFiveBytes) {
  // Keys and lengths with redundant continuation bytes, up to five bytes in all, still decode to
  // the same values.
  const auto decoded = decode<proto::LogMessage>(hex("8a 80 80 80 00 82 80 80 80 00") + "hi");
  ASSERT_TRUE(decoded) << decoded.error().message;
  EXPECT_EQ(decoded->message(), "hi");
}

TEST(Decode, AcceptsPackedAndUnpackedRepeatedScalars) {
  const auto packed = decode<proto::FeatureIndicators>(field_bytes(1, hex("03 03 0e")));
  const auto unpacked = decode<proto::FeatureIndicators>(field_varint(1, 3) + field_varint(1, 3) +
                                                         field_varint(1, 14));
  ASSERT_TRUE(packed);
  ASSERT_TRUE(unpacked);
  // Both encodings must give identical messages, compared by serializing them again.
  EXPECT_EQ(packed->SerializeAsString(), unpacked->SerializeAsString());
  EXPECT_EQ(unpacked->active_features_size(), 3);
}

TEST(Decode, MalformedBytesFailAndLeaveTheMessageCleared) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string failure;
  };
  // Each failure is prefixed with the field being read when it failed; failures outside any field
  // carry no prefix.
  const Case cases[] = {
      {"truncated varint", hex("10 80"), "buffer underflow"},
      {"overlong varint", key(2, 0) + hex("ffffffffffffffffffff01"), "invalid varint"},
      // Keys and lengths past five bytes, though their values are small.
      {"six-byte key", hex("8a 80 80 80 80 00 00"), "invalid varint"},
      {"six-byte length", hex("0a 80 80 80 80 80 00"), "LogMessage.message: invalid varint"},
      {"length past the end", hex("0a 05 61"), "LogMessage.message: buffer underflow"},
      {"field number zero", hex("00 00"), "invalid tag value: 0"},
      {"wire type 6", hex("0e"), "invalid wire type value: 6"},
      {"stray end group", key(3, 4), "unexpected end group tag"},
      {"unterminated group", key(3, 3) + field_varint(1, 1), "buffer underflow"},
      {"invalid UTF-8", field_bytes(1, "\xc3\x28"),
       "LogMessage.message: invalid string value: data is not UTF-8 encoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    proto::LogMessage message;
    // A prior value proves that a failed decode clears the message instead of leaving old or
    // partial data.
    message.set_message("previous");
    auto decoded = decode_into(c.bytes, message);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().message, "failed to decode Protobuf message: " + c.failure);
    EXPECT_EQ(message.message(), "");
  }
}

// Builds GeoIpLocation-free nesting: TunnelState > Disconnected is two levels;
// deeper nesting comes from unknown groups, which count like sub-messages.
std::string nested_groups(int levels) {
  // All start-group tags come first, then all end-group tags, so the nesting depth equals levels.
  std::string bytes;
  for (int i = 0; i < levels; ++i) bytes += key(15, 3);
  for (int i = 0; i < levels; ++i) bytes += key(15, 4);
  return bytes;
}

TEST(Decode, NestingIsLimitedToOneHundredLevels) {
  // Exactly 100 levels decode; one more reaches the limit.
  EXPECT_TRUE(decode<proto::LogMessage>(nested_groups(100)));
  EXPECT_EQ(decode_failure(nested_groups(101), proto::LogMessage()),
            "failed to decode Protobuf message: recursion limit reached");

  // The same limit through known sub-messages: RelaySettings > normal >
  // location > ... cannot nest, so use Recents > Recent > MultihopRecent >
  // LocationConstraint, three levels, well inside the limit.
  const std::string constraint = field_bytes(2, field_bytes(1, "se"));
  const std::string recent = field_bytes(2, field_bytes(1, constraint));
  EXPECT_TRUE(decode<proto::Recents>(field_bytes(1, recent)));
}

TEST(Decode, OnAnArenaTheSameRulesHold) {
  google::protobuf::Arena arena;
  // decode_on places the message on the given arena and returns a pointer to it.
  const auto decoded = decode_on<proto::LogMessage>(arena, field_bytes(1, "line"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ((*decoded)->GetArena(), &arena);
  EXPECT_EQ((*decoded)->message(), "line");
  // A failure on an arena gives the same text as the heap path.
  const auto failed = decode_on<proto::LogMessage>(arena, field_varint(1, 1));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message,
            "failed to decode Protobuf message: LogMessage.message: invalid wire type: Varint "
            "(expected LengthDelimited)");
}

TEST(Decode, EmptyBytesGiveTheDefaultMessage) {
  // Empty input is a valid encoding of the default message, in which no oneof member is set.
  const auto decoded = decode<proto::DaemonEvent>("");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->event_case(), proto::DaemonEvent::EVENT_NOT_SET);
}

}  // namespace
}  // namespace orbelin::management
