// One change of the daemon's state, handed from the event listener to the run loop.
#pragma once

#include <cstddef>  // std::size_t
#include <variant>  // std::variant

#include "tunnel-types/tunnel_state.hpp"
#include "types/device.hpp"
#include "types/relay_list.hpp"
#include "types/settings.hpp"
#include "version/app_version_info.hpp"

namespace orbelin::integration {

/// In this order: the tunnel state; the settings (already repaired by the
/// tolerant decoding, recents included); the new device state of a device
/// event; the version info; the relay list. The item owns its payload.
using DaemonUpdate = std::variant<tunnel::TunnelState, types::Settings, types::DeviceState,
                                  version::AppVersionInfo, types::RelayList>;

/// The bound of the channel of daemon updates: the listener waits while this
/// many are queued.
inline constexpr std::size_t kEventChannelCapacity = 64;

}  // namespace orbelin::integration
