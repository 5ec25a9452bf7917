// The account's devices other than this one, as the Devices page lists them.
#pragma once

#include <vector>  // std::vector

#include "orbelin-tui/app/state/app.hpp"
#include "types/device.hpp"

namespace orbelin::tui::account {

/// The listed devices whose id is not this device's, in list order; all of them when
/// not logged in, none when no list is held. Pointers into `app.devices`.
[[nodiscard]] std::vector<const types::Device*> other_devices(const app::App& app);

}  // namespace orbelin::tui::account
