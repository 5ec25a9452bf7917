// Devices and device states for the Account and Devices page tests.
#pragma once

#include <cstdint>  // std::int64_t
#include <string>   // std::string

#include "types/device.hpp"
#include "types/utc_date_time.hpp"

namespace orbelin::tui::account::testing {

// Account number carried by every state that logged_in builds.
inline constexpr const char* kAccountNumber = "1234567812345678";
inline constexpr std::int64_t kCreated = 1'767'655'800;  // 2026-01-05 23:30 UTC
inline constexpr std::int64_t kExpiry = 1'771'331'400;   // 2026-02-17 12:30 UTC

// `created` is in Unix seconds and defaults to kCreated; value() needs a timestamp that
// utc_from_timestamp_seconds can represent.
inline types::Device device(std::string id, std::string name, std::int64_t created = kCreated) {
  types::Device d;
  d.id = std::move(id);
  d.name = std::move(name);
  d.created = types::utc_from_timestamp_seconds(created).value();
  return d;
}

// A logged-in state for kAccountNumber whose current device defaults to id "d-2".
inline types::DeviceState logged_in(types::Device current = device("d-2", "tidy otter")) {
  return types::DeviceState{types::DeviceState::LoggedIn{{kAccountNumber, std::move(current)}}};
}

// Account data that expires at kExpiry.
inline types::AccountData account_data() {
  return types::AccountData{"account", types::utc_from_timestamp_seconds(kExpiry).value()};
}

}  // namespace orbelin::tui::account::testing
