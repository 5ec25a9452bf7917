// Conversions of the account and device messages, and the body of a device
// removal.
#pragma once

#include <google/protobuf/repeated_ptr_field.h>  // google::protobuf::RepeatedPtrField

#include <string>  // std::string
#include <vector>  // std::vector

#include "management-interface/types/conversions/conversion.hpp"
#include "types/device.hpp"

namespace orbelin::management {

/// "missing 'created' field", then "invalid timestamp" (whole seconds; the
/// nanoseconds are not looked at), then "invalid public key".
[[nodiscard]] Converted<types::Device> try_from_proto(proto::Device&& device);

/// State 1 and 2 are logged out and revoked whatever the device field holds;
/// state 0 needs the account ("missing account data") and its device
/// ("missing device data"); other numbers fail with "invalid device state".
[[nodiscard]] Converted<types::DeviceState> try_from_proto(proto::DeviceState&& state);

/// Every device in wire order; the first failure ends it.
[[nodiscard]] Converted<std::vector<types::Device>> devices_from_proto(
    google::protobuf::RepeatedPtrField<proto::Device>&& devices);

/// The devices of a ListDevices reply, as devices_from_proto.
[[nodiscard]] Converted<std::vector<types::Device>> try_from_proto(proto::DeviceList&& list);

/// "missing expiry", then "invalid timestamp".
[[nodiscard]] Converted<types::AccountData> try_from_proto(proto::AccountData&& data);

/// "missing expiry", then "invalid timestamp", on the new expiry.
[[nodiscard]] Converted<types::VoucherSubmission> try_from_proto(
    proto::VoucherSubmission&& submission);

/// Cause 0 to 4 ("invalid event"), then "missing device state", then the state.
[[nodiscard]] Converted<types::DeviceEvent> try_from_proto(proto::DeviceEvent&& event);

/// The account number and the remaining devices.
[[nodiscard]] Converted<types::RemoveDeviceEvent> try_from_proto(proto::RemoveDeviceEvent&& event);

/// The RemoveDevice request; empty texts stay off the wire.
[[nodiscard]] proto::DeviceRemoval device_removal_to_proto(std::string account_number,
                                                           std::string device_id);

}  // namespace orbelin::management
