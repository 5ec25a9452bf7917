/*
 * Carries out the select-location page's actions on App and sends chosen locations to the daemon
 * through RpcClient. handle_key dispatches an action id to the tabs, the filter button, a recent,
 * or one of the tree id ranges. A tree id becomes an index into a tree rebuilt from relay_rows and
 * the filter, so a stale id past the current list does nothing. Choices run as tracked settings
 * operations through run_choice, and a success calls enter_or_back, which leaves after an exit
 * choice and otherwise switches to the exit side and reveals its selection through open_path,
 * visible_rows and find_row.
 */
#include "orbelin-tui/tui/location_actions/location_actions.hpp"

#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint32_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string_view>  // std::string_view
#include <utility>      // std::move
#include <variant>      // std::get_if, std::visit
#include <vector>       // std::vector

#include "orbelin-tui/app/location/location_key.hpp"
#include "orbelin-tui/app/location/location_names.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "orbelin-tui/tui/location_tree/location_tree.hpp"
#include "orbelin-tui/tui/location_tree/tree_rows.hpp"
#include "types/relay_constraints.hpp"

namespace orbelin::tui::select_location {
namespace {

using app::App;
using app::LocationKey;
using app::LocationSide;
using app::OperationId;
using integration::CallError;
using Result = std::expected<void, CallError>;
namespace ids = app::location_page_ids;

/// The constraints of loaded normal relay settings; null otherwise.
const types::RelayConstraints* normal_constraints(const App& app) {
  // Null also when as_normal yields no normal constraints, as for a custom tunnel endpoint;
  // apply_recent then starts from default constraints.
  return app.settings ? app.settings->relay_settings.as_normal() : nullptr;
}

bool multihop_mode(const App& app) { return app::select_location::multihop_on(app.settings); }

/// ZEMRA picks the multihop entry itself: the entry side shows a note instead of the tree.
bool zemra_chooses_entry(const App& app) { return app::select_location::zemra_picks_entry(app.settings); }

// Pairs the tracked operation with the verb its failure notification uses, e.g. "select country".
struct Choice {
  OperationId operation;
  std::string_view label;
};

/// Runs a side's choice as a tracked operation; success moves on (entry) or leaves (exit).
template <class Call>
void run_choice(App& app, Choice choice, Call&& call) {
  // The side is read before the call because it decides what a success does: an exit choice leaves
  // the page, while an entry choice moves on to the exit side.
  const LocationSide side = app.select_location.side;
  const Result result = app::run_confirmed(app, choice.operation, app::PendingKind::Settings, 0,
                                           std::forward<Call>(call));
  // After a posted failure the page, the side and the focus stay as they are.
  if (app::notify_failure(app, choice.label, result)) return;
  enter_or_back(app, side == LocationSide::Exit);
}

/// Whether the other side already holds `key`'s location; posts the refusal then.
template <class Same>
bool refuse_same_location(const App& app, Same&& same) {
  // Without multihop there is no opposite side to clash with, so any location may be chosen.
  if (!multihop_mode(app)) return false;
  const LocationKey opposite =
      app::select_location::opposite_selection_key(app.settings, app.select_location.side);
  // Each predicate compares only its own key kind, so a country choice never clashes with an
  // opposite city key.
  if (!same(opposite)) return false;
  app.notify_str(kSameLocationText);
  return true;
}

void choose_country(App& app, integration::RpcClient& client, std::string_view code) {
  const bool same = refuse_same_location(app, [&](const LocationKey& key) {
    const auto* country = std::get_if<LocationKey::Country>(&key.value);
    return country != nullptr && country->country_code == code;
  });
  if (same) return;
  if (app.select_location.side == LocationSide::Exit) {
    run_choice(app, {OperationId::SelectExitCountry, "select country"},
               [&] { return client.set_exit_country(code); });
  } else {
    run_choice(app, {OperationId::SelectEntryCountry, "select country"},
               [&] { return client.set_entry_country(code); });
  }
}

void choose_city(App& app, integration::RpcClient& client, const VisibleCity& city) {
  // Only the city codes are compared, as the picker marks cities.
  const bool same = refuse_same_location(app, [&](const LocationKey& key) {
    const auto* selected = std::get_if<LocationKey::City>(&key.value);
    return selected != nullptr && selected->city_code == city.city_code;
  });
  if (same) return;
  if (app.select_location.side == LocationSide::Exit) {
    run_choice(app, {OperationId::SelectExitCity, "select city"},
               [&] { return client.set_exit_city(city.country_code, city.city_code); });
  } else {
    run_choice(app, {OperationId::SelectEntryCity, "select city"},
               [&] { return client.set_entry_city(city.country_code, city.city_code); });
  }
}

void choose_relay(App& app, integration::RpcClient& client, std::string_view hostname) {
  const bool same = refuse_same_location(app, [&](const LocationKey& key) {
    const auto* relay = std::get_if<LocationKey::Relay>(&key.value);
    return relay != nullptr && relay->hostname == hostname;
  });
  if (same) return;
  if (app.select_location.side == LocationSide::Exit) {
    run_choice(app, {OperationId::SelectExitRelay, "select relay"},
               [&] { return client.set_exit_relay(hostname); });
  } else {
    run_choice(app, {OperationId::SelectEntryRelay, "select relay"},
               [&] { return client.set_entry_relay(hostname); });
  }
}

void apply_recent(App& app, integration::RpcClient& client, std::uint32_t position) {
  const std::vector<app::RecentLabel> labels =
      app::recent_location_labels(app.settings, app.relay_rows);
  std::optional<app::RecentLabel> label;
  // A position past the label list leaves label empty, so recent_at gets no label and nothing is
  // sent.
  if (position < labels.size()) label = labels[position];
  std::optional<types::Recent> recent = app::select_location::recent_at(app.settings, label);
  if (!recent) return;

  // A custom endpoint is replaced by default constraints carrying the recent.
  const types::RelayConstraints* current = normal_constraints(app);
  types::RelayConstraints constraints = current != nullptr ? *current : types::RelayConstraints{};
  using Location = types::Constraint<types::LocationConstraint>;
  // A single-hop recent sets only the exit location and turns multihop off, keeping the stored
  // entry_location. A multihop recent sets both locations and turns multihop on.
  if (auto* single = std::get_if<types::Recent::Singlehop>(&recent->value)) {
    constraints.location = Location::only(std::move(single->location));
    constraints.wireguard_constraints.use_multihop = false;
  } else {
    auto& multi = std::get<types::Recent::Multihop>(recent->value);
    constraints.location = Location::only(std::move(multi.exit));
    constraints.wireguard_constraints.entry_location = Location::only(std::move(multi.entry));
    constraints.wireguard_constraints.use_multihop = true;
  }
  const types::RelaySettings relay_settings{std::move(constraints)};
  const Result result =
      app::run_confirmed(app, OperationId::ApplyRecent, app::PendingKind::Settings, 0,
                         [&] { return client.set_relay_settings(relay_settings); });
  if (app::notify_failure(app, "apply recent", result)) return;
  // A recent leaves the page whichever side was shown, and it keeps the current side.
  enter_or_back(app, true);
}

/// The tree as the page draws it, with the filter applied.
struct DrawnTree {
  LocationTree tree;
  // Passed to the row helpers; while it is set, toggle_country opens and closes nothing.
  bool filtering = false;
};

DrawnTree build_tree(const App& app) {
  // Rebuilt on every action from relay_rows and the filter, so indexes refer to the rows as
  // currently drawn.
  return {tree::build(app.relay_rows, app.select_location.filter),
          !app.select_location.filter.empty()};
}

void toggle_country(App& app, std::uint32_t index) {
  const DrawnTree drawn = build_tree(app);
  const auto countries = drawn.tree.countries();
  // A stale index past the current countries changes nothing, not even the focus.
  if (index >= countries.size()) return;
  if (!drawn.filtering) {
    app::SelectLocationState& state = app.select_location;
    const std::string_view code = countries[index].code;
    if (state.is_country_expanded(code)) {
      state.collapse_country(code);
    } else {
      state.expand_country(code);
    }
  }
  // The focus goes to the country's row, not to its expander, also while filtering.
  app.focus = ids::country_rows.at(index);
}

void toggle_city(App& app, std::uint32_t index) {
  const DrawnTree drawn = build_tree(app);
  const std::vector<VisibleCity> cities =
      collect_visible_cities(drawn.tree.countries(), app.select_location, drawn.filtering);
  if (index >= cities.size()) return;
  const VisibleCity& city = cities[index];
  // Forced-open cities, such as those a filter keeps open, cannot be toggled; the focus still
  // moves to the city row.
  if (!city.forced_open) {
    app::SelectLocationState& state = app.select_location;
    if (state.is_city_expanded(city.country_code, city.city_code)) {
      state.collapse_city(city.country_code, city.city_code);
    } else {
      state.expand_city(city.country_code, city.city_code);
    }
  }
  app.focus = ids::city_rows.at(index);
}

/// Resolves the side for a tree action: without multihop only the exit exists.
void resolve_side(App& app) {
  // Runs before every tree action, so without multihop the expand state and any choice act on the
  // exit side even while the entry tab is shown.
  if (!multihop_mode(app)) app.select_location.side = LocationSide::Exit;
}

void handle_tree_id(App& app, integration::RpcClient& client, app::ActionId id) {
  resolve_side(app);
  if (ids::country_rows.contains(id)) {
    const DrawnTree drawn = build_tree(app);
    const auto countries = drawn.tree.countries();
    // The contains check above keeps this subtraction from wrapping; the index is then checked
    // against the rebuilt list.
    const std::uint32_t index = id - ids::country_rows.first;
    if (index < countries.size()) choose_country(app, client, countries[index].code);
  } else if (ids::country_expanders.contains(id)) {
    toggle_country(app, id - ids::country_expanders.first);
  } else if (ids::city_expanders.contains(id)) {
    toggle_city(app, id - ids::city_expanders.first);
  } else if (ids::city_rows.contains(id)) {
    const DrawnTree drawn = build_tree(app);
    const std::vector<VisibleCity> cities =
        collect_visible_cities(drawn.tree.countries(), app.select_location, drawn.filtering);
    const std::uint32_t index = id - ids::city_rows.first;
    if (index < cities.size()) choose_city(app, client, cities[index]);
  } else if (ids::relay_rows.contains(id)) {
    const DrawnTree drawn = build_tree(app);
    const std::optional<std::string_view> hostname = nth_visible_relay(
        drawn.tree.countries(), app.select_location, drawn.filtering, id - ids::relay_rows.first);
    // A stale relay id yields no hostname, so nothing is sent.
    if (hostname) choose_relay(app, client, *hostname);
  }
}

/// Opens the nodes above the key's row on the current side; false for a key
/// that has no row in the tree.
bool open_path(App& app, const LocationKey& key) {
  app::SelectLocationState& state = app.select_location;
  if (std::get_if<LocationKey::Country>(&key.value) != nullptr) return true;
  if (const auto* city = std::get_if<LocationKey::City>(&key.value)) {
    state.expand_country(city->country_code);
    return true;
  }
  if (const auto* relay = std::get_if<LocationKey::Relay>(&key.value)) {
    // The relay's country and city come from relay_rows. A hostname that is not in the rows opens
    // nothing yet still returns true, so find_row fails unless that city is already open.
    for (const types::RelayRow& row : app.relay_rows) {
      if (row.hostname != relay->hostname) continue;
      state.expand_country(row.country_code);
      state.expand_city(row.country_code, row.city_code);
      break;
    }
    return true;
  }
  // Other keys, such as any location or a custom endpoint, have no row.
  return false;
}

/// The first visible row the key names, walking the rows as drawn.
std::optional<TreeRow> find_row(const std::vector<TreeRow>& rows, const LocationKey& key) {
  // Holds the code of the latest country row, so a city row is matched on its own code and its
  // country's code: us/got does not match se/got.
  std::string_view country_code;
  for (const TreeRow& row : rows) {
    switch (row.kind) {
      case TreeRowKind::Country:
        country_code = row.code;
        if (const auto* country = std::get_if<LocationKey::Country>(&key.value);
            country != nullptr && country->country_code == row.code) {
          return row;
        }
        break;
      case TreeRowKind::City:
        if (const auto* city = std::get_if<LocationKey::City>(&key.value);
            city != nullptr && city->country_code == country_code && city->city_code == row.code) {
          return row;
        }
        break;
      case TreeRowKind::Relay:
        if (const auto* relay = std::get_if<LocationKey::Relay>(&key.value);
            relay != nullptr && relay->hostname == row.name) {
          return row;
        }
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

void handle_key(app::ActionId id, App& app, integration::RpcClient& client) {
  namespace ids = location_page_ids;
  if (id == ids::filter_field) return;
  if (id == ids::filter_button) {
    app.push_page(app::Page::Filter);
  } else if (id == ids::entry_tab) {
    app.select_location.side = LocationSide::Entry;
    // When ZEMRA picks the entry that side has no tree, so the focus stays on the tab. Otherwise
    // it stays there only when the selection cannot be revealed.
    if (zemra_chooses_entry(app) || !reveal_selection(app, LocationSide::Entry))
      app.focus = ids::entry_tab;
  } else if (id == ids::exit_tab) {
    app.select_location.side = LocationSide::Exit;
    if (!reveal_selection(app, LocationSide::Exit)) app.focus = ids::exit_tab;
  } else if (id >= ids::first_recent && id < ids::first_recent + kRecentIdCount) {
    apply_recent(app, client, id - ids::first_recent);
  } else {
    handle_tree_id(app, client, id);
  }
}

bool reveal_selection(App& app, LocationSide side) {
  const LocationKey key = app::select_location::selection_key(app.settings, side);
  // Nodes opened here stay open even when a later step returns false.
  if (!open_path(app, key)) return false;
  const DrawnTree drawn = build_tree(app);
  const std::vector<TreeRow> rows =
      visible_rows(drawn.tree.countries(), app.select_location, drawn.filtering);
  const std::optional<TreeRow> row = find_row(rows, key);
  if (!row) return false;
  const std::optional<std::uint32_t> focus_id = tree_row_focus_id(*row);
  if (!focus_id) return false;
  app.focus = *focus_id;
  // Asks the next drawing of the current side's list to scroll the focused row into view.
  app.select_location.current().scroll_to_focus = true;
  return true;
}

void enter_or_back(App& app, bool back) {
  if (back) {
    // pop_page restores the focus saved when the page was pushed, such as the item that opened it.
    app.pop_page();
    return;
  }
  // After an entry choice the exit side comes next, and the [Exit] tab takes the focus when the
  // exit selection has no row to reveal.
  app.select_location.side = LocationSide::Exit;
  if (!reveal_selection(app, LocationSide::Exit)) app.focus = location_page_ids::exit_tab;
}

}  // namespace orbelin::tui::select_location
