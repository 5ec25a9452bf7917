// The account this machine is logged in to and the devices registered on it.
#pragma once

#include <cstdint>  // std::uint64_t, std::uint8_t
#include <string>   // std::string
#include <variant>  // std::variant
#include <vector>   // std::vector

#include "types/public_key.hpp"
#include "types/utc_date_time.hpp"

namespace orbelin::types {

struct Device {
  /// The daemon's identifier of the device, as received.
  std::string id;
  std::string name;
  PublicKey pubkey;
  bool hijack_dns = false;
  /// Whole seconds: the sub-second part is always 0.
  UtcDateTime created;

  friend bool operator==(const Device&, const Device&) = default;
};

struct AccountAndDevice {
  std::string account_number;
  Device device;

  friend bool operator==(const AccountAndDevice&, const AccountAndDevice&) = default;
};

/// Logged in with an account and this device, logged out, or revoked (the
/// device was removed from the account elsewhere).
struct DeviceState {
  struct LoggedIn {
    AccountAndDevice account_and_device;
    friend bool operator==(const LoggedIn&, const LoggedIn&) = default;
  };
  struct LoggedOut {
    friend bool operator==(const LoggedOut&, const LoggedOut&) = default;
  };
  struct Revoked {
    friend bool operator==(const Revoked&, const Revoked&) = default;
  };

  std::variant<LoggedIn, LoggedOut, Revoked> value;

  /// The account and device when logged in; nullptr otherwise.
  [[nodiscard]] const AccountAndDevice* logged_in() const noexcept;

  friend bool operator==(const DeviceState&, const DeviceState&) = default;
};

struct AccountData {
  std::string id;
  UtcDateTime expiry;

  friend bool operator==(const AccountData&, const AccountData&) = default;
};

/// A redeemed voucher: the time it added and the account's new expiry.
struct VoucherSubmission {
  std::uint64_t seconds_added = 0;
  UtcDateTime new_expiry;

  friend bool operator==(const VoucherSubmission&, const VoucherSubmission&) = default;
};

/// A change of this machine's device state.
struct DeviceEvent {
  /// The daemon's reason, 0 to 4, kept as its number.
  std::uint8_t cause = 0;
  DeviceState new_state;

  friend bool operator==(const DeviceEvent&, const DeviceEvent&) = default;
};

/// A device was removed from an account; the account's remaining devices.
struct RemoveDeviceEvent {
  std::string account_number;
  std::vector<Device> new_device_list;

  friend bool operator==(const RemoveDeviceEvent&, const RemoveDeviceEvent&) = default;
};

/// Device { id: "…", name: "…", pubkey: <base64>, hijack_dns: false,
/// created: 2024-01-02T03:04:05Z }.
[[nodiscard]] std::string debug(const Device& device);

/// "LoggedOut", "Revoked", or LoggedIn(AccountAndDevice { account_number:
/// "…", device: Device { … } }). It holds the account number: show it to the
/// user if need be, never log it.
[[nodiscard]] std::string debug(const DeviceState& state);

}  // namespace orbelin::types
