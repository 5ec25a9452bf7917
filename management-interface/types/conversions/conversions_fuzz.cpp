// Arbitrary bytes through the decoding and conversion of the daemon's messages.
// The first byte picks the message (tunnel state, settings, relay list, event
// stream item); the rest is the message. Invariants besides "no crash and no
// sanitizer report": bytes that pass the wire check parse with the protobuf
// library too, and a decoded message encodes to bytes that decode again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "management-interface/types/conversions/daemon_event.hpp"
#include "management-interface/types/conversions/relay_list.hpp"
#include "management-interface/types/conversions/settings.hpp"
#include "management-interface/types/conversions/tunnel_state.hpp"
#include "orbelin/management/decode.hpp"
#include "types/relay_rows.hpp"

namespace {

using namespace orbelin::management;

template <class Message>
bool decode_checked(std::string_view bytes, Message& message) {
  const bool well_formed = check_wire_format(bytes, *Message::descriptor()).has_value();
  const bool decoded = decode_into(bytes, message).has_value();
  if (well_formed != decoded) std::abort();  // the check and the library disagree
  if (!decoded) return false;
  Message again;
  if (!decode_into(message.SerializeAsString(), again)) std::abort();
  return true;
}

void convert(proto::TunnelState&& state) {
  if (auto converted = try_from_proto(std::move(state))) {
    if (orbelin::tunnel::debug(*converted).empty()) std::abort();
  }
}

void convert(proto::RelayList&& list) {
  if (auto converted = try_from_proto(std::move(list))) {
    (void)orbelin::types::build_relay_rows(converted->countries);
  }
}

void convert(proto::Settings&& settings) { (void)try_from_proto(std::move(settings)); }

void convert(proto::DaemonEvent&& event) {
  const bool has_member = event.event_case() != proto::DaemonEvent::EVENT_NOT_SET;
  auto converted = try_from_proto(std::move(event));
  if (!has_member &&
      (converted || converted.error().kind() != ManagementErrorKind::MissingDaemonEvent)) {
    std::abort();
  }
  if (!converted) (void)error_chain(converted.error());
}

template <class Message>
void fuzz(std::string_view bytes) {
  Message message;
  if (decode_checked(bytes, message)) convert(std::move(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      fuzz<proto::TunnelState>(bytes);
      break;
    case 1:
      fuzz<proto::Settings>(bytes);
      break;
    case 2:
      fuzz<proto::RelayList>(bytes);
      break;
    default:
      fuzz<proto::DaemonEvent>(bytes);
      break;
  }
  return 0;
}
