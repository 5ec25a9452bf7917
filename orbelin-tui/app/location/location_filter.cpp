/*
 * Applies Filter page action ids to the filter state: ownership ids set an index, the
 * all-providers id toggles the whole set, and a provider id toggles one name.
 */
#include "orbelin-tui/app/location/location_filter.hpp"

#include "orbelin-tui/app/focus/action_ranges.hpp"

namespace orbelin::app {

void LocationFilter::apply_action(std::uint32_t action_id) {
  using namespace filter_action;
  // The ownership ids form a range, so the offset from ownership_any is the stored value:
  // ownership_rented gives 2.
  if (action_id >= ownership_any && action_id <= ownership_rented) {
    ownership_filter = static_cast<std::uint8_t>(action_id - ownership_any);
  } else if (action_id == all_providers) {
    // Any hidden provider makes this tick all; only a fully ticked state hides all fifteen.
    if (!hidden_providers.empty()) {
      hidden_providers.clear();
    } else {
      hidden_providers.insert(KNOWN_PROVIDERS.begin(), KNOWN_PROVIDERS.end());
    }
  } else if (action_id >= first_provider && action_id - first_provider < KNOWN_PROVIDERS.size()) {
    // The index is the offset past first_provider, checked above against the list size:
    // first_provider + 4 is DataPacket.
    const std::string_view name = KNOWN_PROVIDERS[action_id - first_provider];
    if (const auto found = hidden_providers.find(name); found != hidden_providers.end()) {
      hidden_providers.erase(found);
    } else {
      hidden_providers.emplace(name);
    }
  }
}

bool LocationFilter::is_provider_ticked(std::size_t index) const {
  // Indexes past the list are never ticked.
  return index < KNOWN_PROVIDERS.size() && !hidden_providers.contains(KNOWN_PROVIDERS[index]);
}

}  // namespace orbelin::app
