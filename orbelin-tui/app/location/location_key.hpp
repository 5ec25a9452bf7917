// The current selection of one side as a small view borrowed from the held
// settings: what the picker marks, refuses on the other side, and what the
// status line and globe word and zoom by.
#pragma once

#include <optional>     // std::optional
#include <string_view>  // std::string_view
#include <variant>      // std::variant

#include "orbelin-tui/app/location/select_location_state.hpp"
#include "types/constraint.hpp"
#include "types/relay_constraints.hpp"
#include "types/settings.hpp"

namespace orbelin::app {

/// Borrows its texts from the settings it was made from: valid only while
/// those settings are neither replaced nor destroyed; recompute, never store.
struct LocationKey {
  struct NoSettings {  ///< the settings have not been loaded
    friend bool operator==(const NoSettings&, const NoSettings&) = default;
  };
  struct Any {
    friend bool operator==(const Any&, const Any&) = default;
  };
  struct Country {
    std::string_view country_code;
    friend bool operator==(const Country&, const Country&) = default;
  };
  struct City {
    std::string_view country_code;
    std::string_view city_code;
    friend bool operator==(const City&, const City&) = default;
  };
  /// A relay by hostname alone: the constraint's country and city are dropped,
  /// so two relay keys are equal exactly when their hostnames are.
  struct Relay {
    std::string_view hostname;
    friend bool operator==(const Relay&, const Relay&) = default;
  };
  struct CustomList {  ///< the list's id is not carried
    friend bool operator==(const CustomList&, const CustomList&) = default;
  };
  struct CustomTunnel {  ///< the relay settings are a custom endpoint
    friend bool operator==(const CustomTunnel&, const CustomTunnel&) = default;
  };

  std::variant<NoSettings, Any, Country, City, Relay, CustomList, CustomTunnel> value;

  /// The key of an exit or entry constraint. The constraint must outlive the key.
  [[nodiscard]] static LocationKey from_constraint(const types::Constraint<types::LocationConstraint>& constraint);
  static LocationKey from_constraint(const types::Constraint<types::LocationConstraint>&&) = delete;

  // How the picker matches a key against a row of the tree. A city compares
  // its city code only, whatever the country.

  [[nodiscard]] bool selects_country(std::string_view country_code) const noexcept;
  [[nodiscard]] bool selects_city(std::string_view city_code) const noexcept;
  [[nodiscard]] bool selects_relay(std::string_view hostname) const noexcept;

  friend bool operator==(const LocationKey&, const LocationKey&) = default;
};

namespace select_location {

/// The key of `side`'s current selection: NoSettings before the first
/// settings, CustomTunnel for a custom endpoint, else the exit location or
/// the stored entry location (whether or not multihop is on).
[[nodiscard]] LocationKey selection_key(const std::optional<types::Settings>& settings, LocationSide side);
LocationKey selection_key(const std::optional<types::Settings>&&, LocationSide) = delete;

/// The key of the other side.
[[nodiscard]] LocationKey opposite_selection_key(const std::optional<types::Settings>& settings, LocationSide side);
LocationKey opposite_selection_key(const std::optional<types::Settings>&&, LocationSide) = delete;

/// Settings loaded, normal relay constraints, multihop on.
[[nodiscard]] bool multihop_on(const std::optional<types::Settings>& settings) noexcept;
/// Multihop is on and ZEMRA picks its entry itself (enabled, "Direct only" off).
[[nodiscard]] bool zemra_picks_entry(const std::optional<types::Settings>& settings) noexcept;

}  // namespace select_location

}  // namespace orbelin::app
