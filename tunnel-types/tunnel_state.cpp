/*
 * Builds the debug form of a TunnelState by visiting its five alternatives: Disconnected,
 * Connecting, Connected, Disconnecting and Error. Connecting and Connected share one helper and
 * differ only in the name printed. The other alternatives delegate to the debug functions of
 * GeoIpLocation, ActionAfterDisconnect and ErrorState.
 */
#include "tunnel-types/tunnel_state.hpp"

#include "types/debug_text.hpp"
#include "types/overloaded.hpp"

namespace orbelin::tunnel {
namespace {

// Prints a connection's endpoint, its optional location and its features; the features appear as
// sorted display texts, not in wire order.
std::string connection_form(std::string_view name, const TunnelConnection& connection) {
  return types::DebugStruct(name)
      .field("endpoint", debug(connection.endpoint))
      .field("location", types::debug_optional(connection.location,
                                               [](const GeoIpLocation& l) { return debug(l); }))
      .field("feature_indicators", debug(connection.feature_indicators))
      .finish();
}

}  // namespace

std::string_view debug(ActionAfterDisconnect action) noexcept {
  switch (action) {
    case ActionAfterDisconnect::Nothing:
      return "Nothing";
    case ActionAfterDisconnect::Block:
      return "Block";
    case ActionAfterDisconnect::Reconnect:
      return "Reconnect";
  }
  // Reached only for a value outside the three enumerators, and gives an empty string.
  return "";
}

std::string debug(const TunnelState& state) {
  return std::visit(
      types::Overloaded{
          [](const TunnelState::Disconnected& disconnected) {
            return types::DebugStruct("Disconnected")
                .field("location",
                       types::debug_optional(disconnected.location,
                                             [](const GeoIpLocation& l) { return debug(l); }))
                .field("locked_down", types::debug_bool(disconnected.locked_down))
                .finish();
          },
          [](const TunnelState::Connecting& connecting) {
            return connection_form("Connecting", connecting);
          },
          [](const TunnelState::Connected& connected) {
            return connection_form("Connected", connected);
          },
          [](const TunnelState::Disconnecting& disconnecting) {
            // Shows only the action planned for after the disconnect, by its variant name.
            return types::debug_tuple("Disconnecting", debug(disconnecting.after_disconnect));
          },
          [](const TunnelState::Error& error) {
            // The whole ErrorState, both its cause and its block_failure, is nested inside.
            return types::debug_tuple("Error", debug(error.state));
          },
      },
      state.value);
}

}  // namespace orbelin::tunnel
