// The daemon version this program was made for.
#pragma once

#include <string_view>  // std::string_view

namespace orbelin::app {

/// Printed by --version, named in the start log line, compared with the
/// daemon's version at start-up and shown as the targeted daemon.
inline constexpr std::string_view CLIENT_VERSION = "2026.6";

}  // namespace orbelin::app
