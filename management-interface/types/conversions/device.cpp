/*
 * Converts the wire account and device messages into typed values, returning the first failing
 * check as a conversion failure with a fixed text. Device state conversion dispatches on the state
 * number and, for logged in, descends into the account and then its device. Device events,
 * remove-device events and device lists all reuse the device and state conversions. Account data
 * and voucher expiries share one helper. The only conversion toward the wire is the device removal
 * request.
 */
#include "management-interface/types/conversions/device.hpp"

#include <utility>  // std::move

#include "management-interface/types/conversions/each.hpp"

namespace orbelin::management {
namespace {

// Both expiry fields follow the same rules and texts.
Converted<types::UtcDateTime> expiry_from_proto(bool present, const proto::Timestamp& expiry) {
  // Presence is passed in separately because a protobuf getter returns an empty Timestamp when the
  // field is unset. An empty but present expiry converts to seconds 0.
  if (!present) return conversion_failure("missing expiry");
  // The nanoseconds go through too. The tests show 999,999,999 accepted anywhere, but
  // 1,500,000,000 accepted only in second 59.
  const auto time = types::utc_from_timestamp(expiry.seconds(), expiry.nanos());
  if (!time) return conversion_failure("invalid timestamp");
  return *time;
}

}  // namespace

Converted<types::Device> try_from_proto(proto::Device&& device) {
  // The checks run in order (created, then its range, then the key), so a device with several
  // faults reports the earliest one.
  if (!device.has_created()) return conversion_failure("missing 'created' field");
  // Only the seconds are read, so a wire value with 999 nanos gives a created time with nanosecond
  // 0.
  const auto created = types::utc_from_timestamp_seconds(device.created().seconds());
  if (!created) return conversion_failure("invalid timestamp");
  const auto pubkey = types::PublicKey::from_bytes(device.pubkey());
  if (!pubkey) return conversion_failure("invalid public key");
  // The strings are moved out of the message, which is taken by rvalue, instead of being copied.
  return types::Device{
      .id = std::move(*device.mutable_id()),
      .name = std::move(*device.mutable_name()),
      .pubkey = *pubkey,
      .hijack_dns = device.hijack_dns(),
      .created = *created,
  };
}

Converted<types::DeviceState> try_from_proto(proto::DeviceState&& state) {
  switch (state.state()) {
    // State 0 breaks out to the account checks below. States 1 and 2 return without reading the
    // device field, so a malformed device there never fails. Any other number, including -1,
    // fails.
    case 0:
      break;
    case 1:
      return types::DeviceState{types::DeviceState::LoggedOut{}};
    case 2:
      return types::DeviceState{types::DeviceState::Revoked{}};
    default:
      return conversion_failure("invalid device state");
  }
  if (!state.has_device()) return conversion_failure("missing account data");
  proto::AccountAndDevice& account = *state.mutable_device();
  if (!account.has_device()) return conversion_failure("missing device data");
  auto device = try_from_proto(std::move(*account.mutable_device()));
  // The device's own failure text passes up unchanged, for example "invalid public key".
  if (!device) return std::unexpected(std::move(device.error()));
  return types::DeviceState{types::DeviceState::LoggedIn{{
      .account_number = std::move(*account.mutable_account_number()),
      .device = std::move(*device),
  }}};
}

Converted<std::vector<types::Device>> devices_from_proto(
    google::protobuf::RepeatedPtrField<proto::Device>&& devices) {
  return convert_each(devices,
                      [](proto::Device& device) { return try_from_proto(std::move(device)); });
}

Converted<std::vector<types::Device>> try_from_proto(proto::DeviceList&& list) {
  return devices_from_proto(std::move(*list.mutable_devices()));
}

Converted<types::AccountData> try_from_proto(proto::AccountData&& data) {
  auto expiry = expiry_from_proto(data.has_expiry(), data.expiry());
  if (!expiry) return std::unexpected(std::move(expiry.error()));
  return types::AccountData{.id = std::move(*data.mutable_id()), .expiry = *expiry};
}

Converted<types::VoucherSubmission> try_from_proto(proto::VoucherSubmission&& submission) {
  auto expiry = expiry_from_proto(submission.has_new_expiry(), submission.new_expiry());
  if (!expiry) return std::unexpected(std::move(expiry.error()));
  return types::VoucherSubmission{.seconds_added = submission.seconds_added(),
                                  .new_expiry = *expiry};
}

Converted<types::DeviceEvent> try_from_proto(proto::DeviceEvent&& event) {
  // The cause is checked before the state is looked for, so cause 5 with no state gives "invalid
  // event". The range check also keeps the uint8_t cast below within 0 to 4.
  if (event.cause() < 0 || event.cause() > 4) return conversion_failure("invalid event");
  if (!event.has_new_state()) return conversion_failure("missing device state");
  auto state = try_from_proto(std::move(*event.mutable_new_state()));
  if (!state) return std::unexpected(std::move(state.error()));
  return types::DeviceEvent{.cause = static_cast<std::uint8_t>(event.cause()),
                            .new_state = std::move(*state)};
}

Converted<types::RemoveDeviceEvent> try_from_proto(proto::RemoveDeviceEvent&& event) {
  // A repeated field needs no presence check: an absent list converts to an empty vector.
  auto devices = devices_from_proto(std::move(*event.mutable_new_device_list()));
  if (!devices) return std::unexpected(std::move(devices.error()));
  return types::RemoveDeviceEvent{
      .account_number = std::move(*event.mutable_account_number()),
      .new_device_list = std::move(*devices),
  };
}

// Proto3 does not serialize empty strings, so an empty account number or device id leaves its
// field off the wire. Two empty texts give empty bytes.
proto::DeviceRemoval device_removal_to_proto(std::string account_number, std::string device_id) {
  proto::DeviceRemoval removal;
  removal.set_account_number(std::move(account_number));
  removal.set_device_id(std::move(device_id));
  return removal;
}

}  // namespace orbelin::management
