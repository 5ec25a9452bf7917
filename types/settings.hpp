// The daemon's whole configuration as the program keeps it.
#pragma once

#include <optional>  // std::optional
#include <vector>    // std::vector

#include "types/access_method.hpp"
#include "types/custom_list.hpp"
#include "types/obfuscation_settings.hpp"
#include "types/relay_constraints.hpp"
#include "types/relay_override.hpp"
#include "types/tunnel_options.hpp"

namespace orbelin::types {

struct Settings {
  RelaySettings relay_settings;
  bool allow_lan = false;
  bool lockdown_mode = false;
  bool auto_connect = false;
  TunnelOptions tunnel_options;
  bool show_beta_releases = false;
  /// Whether split tunnelling excludes its apps; false when the daemon sent
  /// no split-tunnel settings.
  bool split_tunnel_enabled = false;
  ObfuscationSettings obfuscation_settings;
  /// In the daemon's order.
  std::vector<CustomList> custom_lists;
  ApiAccessMethodSettings api_access_methods;
  /// In the daemon's order.
  std::vector<RelayOverride> relay_overrides;
  /// Absent when the daemon sent no recents.
  std::optional<std::vector<Recent>> recents;
  bool update_default_location = false;

  friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace orbelin::types
