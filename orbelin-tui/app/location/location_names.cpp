/*
 * Turns location constraints into the names the picker shows, looking custom lists up in the
 * settings and places up in the relay rows, and builds the recent-locations labels on top of that.
 * recent_location_labels walks the settings' recents, names each one through recent_label and
 * location_display_name, and records each label with its position, so recent_at can later return
 * the recent it stands for. Nothing is cached: labels are rebuilt from the settings and rows
 * passed in, and recent_at checks the position against the current list.
 */
#include "orbelin-tui/app/location/location_names.hpp"

#include <algorithm>  // std::ranges::find_if
#include <utility>    // std::move
#include <variant>    // std::visit

#include <fmt/format.h>

#include "types/overloaded.hpp"

namespace orbelin::app {

namespace {

using types::GeographicLocationConstraint;

// Returns the name of the first list with a matching id, so a later list that reuses the id is
// never named; without settings or a match there is no name.
std::optional<std::string> custom_list_name(const std::optional<types::Settings>& settings, const text::Uuid& id) {
  if (!settings) return std::nullopt;
  const auto& lists = settings->custom_lists;
  const auto found = std::ranges::find_if(lists, [&](const types::CustomList& list) { return list.id == id; });
  if (found == lists.end()) return std::nullopt;
  return found->name;
}

// Places always get a name, falling back to the constraint's own codes when no relay row matches;
// a hostname is returned as is, with no row lookup.
std::string place_name(std::span<const types::RelayRow> rows, const GeographicLocationConstraint& place) {
  return std::visit(
      types::Overloaded{
          [&](const GeographicLocationConstraint::Country& c) {
            const auto row = std::ranges::find_if(
                rows, [&](const types::RelayRow& r) { return r.country_code == c.country; });
            // The first row with the code wins, so the same code under two country names shows the
            // earlier one.
            return row == rows.end() ? c.country : row->country_name;
          },
          [&](const GeographicLocationConstraint::City& c) {
            // Both codes must match, so a city code that also exists under another country does
            // not borrow that row; for example city("de", "got") with no such row becomes "got,
            // de".
            const auto row = std::ranges::find_if(rows, [&](const types::RelayRow& r) {
              return r.country_code == c.country && r.city_code == c.city;
            });
            if (row == rows.end()) return fmt::format("{}, {}", c.city, c.country);
            return fmt::format("{}, {}", row->city_name, row->country_name);
          },
          [](const GeographicLocationConstraint::Hostname& h) { return h.hostname; },
      },
      place.value);
}

std::optional<std::string> recent_label(const std::optional<types::Settings>& settings,
                                        std::span<const types::RelayRow> rows, const types::Recent& recent) {
  // A multihop recent needs names on both ends: the entry is named first, and if it has no name
  // the exit is not looked up and the recent gets no label.
  return std::visit(
      types::Overloaded{
          [&](const types::Recent::Singlehop& single) { return location_display_name(settings, rows, single.location); },
          [&](const types::Recent::Multihop& multi) -> std::optional<std::string> {
            auto entry = location_display_name(settings, rows, multi.entry);
            if (!entry) return std::nullopt;
            auto exit = location_display_name(settings, rows, multi.exit);
            if (!exit) return std::nullopt;
            return fmt::format("{} -> {}", *entry, *exit);
          },
      },
      recent.value);
}

}  // namespace

std::optional<std::string> location_display_name(const std::optional<types::Settings>& settings,
                                                 std::span<const types::RelayRow> relay_rows,
                                                 const types::LocationConstraint& location) {
  // Anything that is not a custom list is named as a geographic place.
  if (const auto* list = location.as_custom_list()) return custom_list_name(settings, list->list_id);
  return place_name(relay_rows, *location.as_location());
}

std::vector<RecentLabel> recent_location_labels(const std::optional<types::Settings>& settings,
                                                std::span<const types::RelayRow> relay_rows) {
  std::vector<RecentLabel> labels;
  if (!settings || !settings->recents) return labels;
  const auto& recents = *settings->recents;
  // The loop stops after max_recent_labels labels, not positions, so skipped recents do not count
  // against the cap; for [se, list 9, list 1, de, zz] with list 9 unknown, the labels take
  // positions 0, 2 and 3 and zz is never reached.
  for (std::size_t position = 0; position < recents.size() && labels.size() < max_recent_labels; ++position) {
    if (auto label = recent_label(settings, relay_rows, recents[position])) {
      // The stored index is the recent's position in the settings, not its place among the labels.
      labels.push_back(RecentLabel{static_cast<std::uint32_t>(position), std::move(*label)});
    }
  }
  return labels;
}

namespace select_location {

std::optional<types::Recent> recent_at(const std::optional<types::Settings>& settings,
                                       const std::optional<RecentLabel>& label) {
  if (!label || !settings || !settings->recents) return std::nullopt;
  const auto& recents = *settings->recents;
  // The index is checked against the recents held now, since the list can shrink after the labels
  // were made.
  if (label->index >= recents.size()) return std::nullopt;
  return recents[label->index];
}

}  // namespace select_location

}  // namespace orbelin::app
