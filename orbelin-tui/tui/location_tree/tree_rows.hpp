// The location tree flattened into the rows one side of the picker shows, the
// focus ids of those rows and the lookups from an id back to a row.
#pragma once

#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t, std::uint32_t
#include <optional>     // std::optional
#include <span>         // std::span
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/location/location_key.hpp"
#include "orbelin-tui/app/location/select_location_state.hpp"
#include "orbelin-tui/tui/location_tree/location_tree.hpp"

namespace orbelin::tui {

enum class TreeRowKind : std::uint8_t { Country = 0, City = 1, Relay = 2 };

/// One line of the visible list; texts borrowed from the tree's relay rows.
struct TreeRow {
  TreeRowKind kind = TreeRowKind::Country;
  /// Country and city rows: whether their children are shown.
  bool expanded = false;
  /// City rows only: the city's `forced_open`.
  bool forced_open = false;
  /// Country or city name; a relay's hostname.
  std::string_view name;
  /// Country or city code; empty for relays.
  std::string_view code;
  /// Position among the visible rows of the same kind, counted over the
  /// whole list (never restarting per parent).
  std::uint32_t index = 0;

  friend bool operator==(const TreeRow&, const TreeRow&) = default;
};

/// One visible city as the actions see it.
struct VisibleCity {
  std::string_view country_code;
  std::string_view country_name;
  std::string_view city_code;
  std::string_view city_name;
  bool forced_open = false;

  friend bool operator==(const VisibleCity&, const VisibleCity&) = default;
};

/// The row's id in its kind's range (location_page_ids); none when the index
/// reaches the range's size (256 countries, 256 cities, 1024 relays).
[[nodiscard]] std::optional<std::uint32_t> tree_row_focus_id(const TreeRow& row) noexcept;

/// The click target over a country's or city's expander (location_page_ids);
/// none for relays and rows past their range.
[[nodiscard]] std::optional<std::uint32_t> tree_row_expander_id(const TreeRow& row) noexcept;

/// Whether a side's selection key marks the row: a country by its code, a
/// city by its city code alone, a relay by its hostname.
[[nodiscard]] bool key_selects_row(const app::LocationKey& key, const TreeRow& row) noexcept;

namespace select_location {

/// The rows of the current side of `state`: every country; the cities of the
/// expanded countries (all while filtering); the relays of the expanded or
/// forced-open cities of those.
[[nodiscard]] std::vector<TreeRow> visible_rows(std::span<const TreeCountry> countries,
                                                const app::SelectLocationState& state, bool filtering);

/// Position of the first row whose focus id is `focus_id`, or none.
[[nodiscard]] std::optional<std::size_t> row_for_focus_id(std::span<const TreeRow> rows,
                                                          std::uint32_t focus_id) noexcept;

/// Whether the row after `position` exists and is one level deeper.
[[nodiscard]] bool row_has_children(std::span<const TreeRow> rows, std::size_t position) noexcept;

/// The city rows of `visible_rows`, in order: the k-th has index k.
[[nodiscard]] std::vector<VisibleCity> collect_visible_cities(std::span<const TreeCountry> countries,
                                                              const app::SelectLocationState& state, bool filtering);

/// The hostname of the relay row with index `n`, or none when there are not
/// that many visible relays.
[[nodiscard]] std::optional<std::string_view> nth_visible_relay(std::span<const TreeCountry> countries,
                                                                const app::SelectLocationState& state, bool filtering,
                                                                std::uint32_t n);

}  // namespace select_location

}  // namespace orbelin::tui
