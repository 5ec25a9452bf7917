// The names the picker shows for locations, and the labels of the recent
// locations at the top of the page.
#pragma once

#include <cstddef>   // std::size_t
#include <cstdint>   // std::uint32_t
#include <optional>  // std::optional
#include <span>      // std::span
#include <string>    // std::string
#include <vector>    // std::vector

#include "types/relay_constraints.hpp"
#include "types/relay_rows.hpp"
#include "types/settings.hpp"

namespace orbelin::app {

/// One line of the recent-locations list.
struct RecentLabel {
  /// Position of the recent in the settings' recents list.
  std::uint32_t index = 0;
  std::string label;

  friend bool operator==(const RecentLabel&, const RecentLabel&) = default;
};

/// The most labels the recent-locations list shows.
inline constexpr std::size_t max_recent_labels = 3;

/// A custom list: its name in the settings (none without settings or when no
/// list has the id). A country: the name of the first relay row with its code,
/// else the code. A city: "City, Country" from the first row with both codes,
/// else "city code, country code". A relay: its hostname. Codes compare bytewise.
[[nodiscard]] std::optional<std::string> location_display_name(const std::optional<types::Settings>& settings,
                                                               std::span<const types::RelayRow> relay_rows,
                                                               const types::LocationConstraint& location);

/// Up to three labels of the settings' recents in list order: a single-hop
/// recent shows its location's name, a multihop one "entry -> exit". A recent
/// with a nameless location is skipped but keeps its position.
[[nodiscard]] std::vector<RecentLabel> recent_location_labels(const std::optional<types::Settings>& settings,
                                                              std::span<const types::RelayRow> relay_rows);

namespace select_location {

/// A copy of the recent a label stands for; none without a label, or when the
/// settings no longer hold a recent at its position.
[[nodiscard]] std::optional<types::Recent> recent_at(const std::optional<types::Settings>& settings,
                                                     const std::optional<RecentLabel>& label);

}  // namespace select_location

}  // namespace orbelin::app
