// One event of the daemon's event stream, its payload converted.
#pragma once

#include <variant>  // std::variant

#include "tunnel-types/tunnel_state.hpp"
#include "types/access_method.hpp"
#include "types/device.hpp"
#include "types/leak_info.hpp"
#include "types/relay_list.hpp"
#include "types/settings.hpp"
#include "version/app_version_info.hpp"

namespace orbelin::types {

/// The eight kinds of event, in the order of the event message's members.
struct DaemonEvent {
  std::variant<tunnel::TunnelState, Settings, RelayList, version::AppVersionInfo, DeviceEvent,
               RemoveDeviceEvent, AccessMethodSetting, LeakInfo>
      value;

  friend bool operator==(const DaemonEvent&, const DaemonEvent&) = default;
};

}  // namespace orbelin::types
