// The Filter page's choices: relay ownership and ticked hosting providers.
// They are shown on that page only; the location list and the daemon's relay
// constraints do not depend on them.
#pragma once

#include <array>        // std::array
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t, std::uint32_t
#include <functional>   // std::less
#include <set>          // std::set
#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::app {

/// The providers the Filter page lists, in its order.
inline constexpr std::array<std::string_view, 15> KNOWN_PROVIDERS = {
    "100TB",     "31173",        "Blix",        "Creanova", "DataPacket", "HostRoyale", "hostuniversal", "iRegister",
    "m247",      "PrivateLayer", "techfutures", "Tzulo",    "Veloxserv",  "xtom",       "Zenlayer",
};

struct LocationFilter {
  /// Names of the providers whose box is cleared, bytewise ordered; empty
  /// means every provider is ticked.
  std::set<std::string, std::less<>> hidden_providers;
  /// 0 any relay, 1 owned only, 2 rented only.
  std::uint8_t ownership_filter = 0;

  /// Performs a Filter page action: picks the ownership, toggles all
  /// providers (from any partial state it first ticks all) or one provider.
  /// Every other id does nothing.
  void apply_action(std::uint32_t action_id);

  [[nodiscard]] bool all_providers_ticked() const noexcept { return hidden_providers.empty(); }
  /// Whether provider i of KNOWN_PROVIDERS is ticked; false past the list.
  [[nodiscard]] bool is_provider_ticked(std::size_t index) const;

  friend bool operator==(const LocationFilter&, const LocationFilter&) = default;
};

}  // namespace orbelin::app
