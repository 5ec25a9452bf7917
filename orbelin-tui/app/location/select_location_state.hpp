// The location picker's page state: the filter text, and per side (entry,
// exit) which countries and cities are open and where the list is scrolled.
#pragma once

#include <cstdint>      // std::uint8_t, std::uint32_t
#include <functional>   // std::less
#include <optional>     // std::optional
#include <set>          // std::set
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <utility>      // std::pair

namespace orbelin::app {

/// Which location the picker edits.
enum class LocationSide : std::uint8_t {
  Entry = 0,  ///< the multihop entry location
  Exit = 1,   ///< the exit location; the only side without multihop
};

/// The other side.
[[nodiscard]] constexpr LocationSide opposite(LocationSide side) noexcept {
  return side == LocationSide::Entry ? LocationSide::Exit : LocationSide::Entry;
}

/// Orders (country code, city code) pairs bytewise, country first; also finds
/// pairs of views without copying them.
struct CityPairLess {
  using is_transparent = void;
  template <class A, class B>
  [[nodiscard]] bool operator()(const A& a, const B& b) const noexcept {
    const std::string_view a_country = a.first;
    const std::string_view b_country = b.first;
    if (a_country != b_country) return a_country < b_country;
    return std::string_view{a.second} < std::string_view{b.second};
  }
};

/// The tree and scroll state of one side. Codes are the relay list's, compared
/// byte for byte (a proper prefix sorts first), never case-folded.
struct SideState {
  /// The focus as the last drawing of the list saw it.
  std::optional<std::uint32_t> remembered_focus;
  /// Visible tree rows at the last drawing.
  std::uint32_t total_rows = 0;
  /// List lines that fitted on the screen at the last drawing.
  std::uint32_t viewport_rows = 0;
  std::set<std::string, std::less<>> expanded_countries;
  std::set<std::pair<std::string, std::string>, CityPairLess> expanded_cities;
  /// Index of the first visible list row.
  std::uint32_t scroll_offset = 0;
  /// One-shot: the next drawing centres the list on the focused row.
  bool scroll_to_focus = false;
  /// The wheel moved the list; kept until the focus changes.
  bool manual_scroll = false;

  friend bool operator==(const SideState&, const SideState&) = default;
};

/// The select-location page's state. It lives as long as the application and
/// is never reset: codes that no longer exist simply match no row.
struct SelectLocationState {
  /// The typed filter (UTF-8); empty means no filter.
  std::string filter;
  SideState exit;
  SideState entry;
  /// The side the page edits.
  LocationSide side = LocationSide::Exit;

  /// The state of `side` (the current side).
  [[nodiscard]] SideState& current() noexcept { return side == LocationSide::Entry ? entry : exit; }
  [[nodiscard]] const SideState& current() const noexcept {
    return side == LocationSide::Entry ? entry : exit;
  }

  // The expansion operations below always act on the current side.

  /// Opens a country; nothing happens when it is open already.
  void expand_country(std::string_view country_code);
  /// Closes a country; false when it was not open.
  bool collapse_country(std::string_view country_code);
  [[nodiscard]] bool is_country_expanded(std::string_view country_code) const;

  /// Opens a city of a country; nothing happens when it is open already.
  void expand_city(std::string_view country_code, std::string_view city_code);
  /// Closes a city; false when it was not open.
  bool collapse_city(std::string_view country_code, std::string_view city_code);
  [[nodiscard]] bool is_city_expanded(std::string_view country_code, std::string_view city_code) const;

  friend bool operator==(const SelectLocationState&, const SelectLocationState&) = default;
};

}  // namespace orbelin::app
