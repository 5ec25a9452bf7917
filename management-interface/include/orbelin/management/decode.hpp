// Decoding of management-interface messages from their bytes, by the rules the
// daemon's messages follow: proto3, fields the message does not define are
// skipped, sub-messages nest at most 100 levels, string fields hold UTF-8, and
// a field the message defines must arrive with a wire type of its type (the
// protobuf library alone would keep such a field as an unknown one).
#pragma once

#include <google/protobuf/arena.h>       // google::protobuf::Arena
#include <google/protobuf/descriptor.h>  // google::protobuf::Descriptor
#include <google/protobuf/message.h>     // google::protobuf::Message

#include <expected>     // std::expected
#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::management {

/// Deepest nesting of sub-messages (and groups) a decoded message may have.
inline constexpr int kMaxMessageNesting = 100;

/// Why bytes did not decode. The text names the message and field of each
/// level the failure passed through, innermost first, e.g.
/// "failed to decode Protobuf message: Relay.weight: RelayListCity.relays:
/// RelayList.countries: invalid wire type: Varint (expected SixtyFourBit)".
struct DecodeError {
  std::string message;

  friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

/// Checks that `bytes` are one well-formed message of type `descriptor` by the
/// rules above, without building it.
[[nodiscard]] std::expected<void, DecodeError> check_wire_format(
    std::string_view bytes, const google::protobuf::Descriptor& descriptor);

/// Replaces the content of `message` with the message that `bytes` hold.
/// On failure `message` is left cleared.
[[nodiscard]] std::expected<void, DecodeError> decode_into(std::string_view bytes,
                                                           google::protobuf::Message& message);

/// The message of type `M` that `bytes` hold.
template <class M>
[[nodiscard]] std::expected<M, DecodeError> decode(std::string_view bytes) {
  M message;
  if (auto checked = decode_into(bytes, message); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  return message;
}

/// The same, with the message and its parts allocated on `arena`, which owns
/// them: far fewer allocations for a large message that is converted at once.
template <class M>
[[nodiscard]] std::expected<M*, DecodeError> decode_on(google::protobuf::Arena& arena,
                                                       std::string_view bytes) {
  M* message = google::protobuf::Arena::CreateMessage<M>(&arena);
  if (auto checked = decode_into(bytes, *message); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  return message;
}

}  // namespace orbelin::management
