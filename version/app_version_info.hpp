// What the daemon says about the app's version: whether it is supported, and
// an upgrade it suggests.
#pragma once

#include <optional>  // std::optional
#include <string>    // std::string

#include "version/version.hpp"

namespace orbelin::version {

struct SuggestedUpgrade {
  Version version;
  std::string changelog;
  /// A file-system path held as the received text; may be present and empty.
  std::optional<std::string> verified_installer_path;

  friend bool operator==(const SuggestedUpgrade&, const SuggestedUpgrade&) = default;
};

struct AppVersionInfo {
  bool supported = false;
  std::optional<SuggestedUpgrade> suggested_upgrade;

  friend bool operator==(const AppVersionInfo&, const AppVersionInfo&) = default;
};

}  // namespace orbelin::version
