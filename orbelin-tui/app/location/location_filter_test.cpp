/*
 * Checks LocationFilter through apply_action and is_provider_ticked with the filter_action ids. It
 * covers the defaults, the ownership rows, single and all-provider toggles, and ids that must
 * change nothing.
 */
#include "orbelin-tui/app/location/location_filter.hpp"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "orbelin-tui/app/focus/action_ranges.hpp"

namespace orbelin::app {
namespace {

using namespace filter_action;

// Counts ticked providers by index, giving 0 to 15 over the fifteen known names.
int ticked_count(const LocationFilter& filter) {
  int count = 0;
  for (std::size_t i = 0; i < KNOWN_PROVIDERS.size(); ++i) count += filter.is_provider_ticked(i) ? 1 : 0;
  return count;
}

TEST(LocationFilter, StartsWithAnyOwnershipAndEveryProviderTicked) {
  const LocationFilter filter;
  EXPECT_EQ(filter.ownership_filter, 0);
  EXPECT_TRUE(filter.all_providers_ticked());
  EXPECT_EQ(ticked_count(filter), 15);
  EXPECT_FALSE(filter.is_provider_ticked(15));
  EXPECT_EQ(KNOWN_PROVIDERS.front(), "100TB");
  EXPECT_EQ(KNOWN_PROVIDERS[6], "hostuniversal");
  EXPECT_EQ(KNOWN_PROVIDERS.back(), "Zenlayer");
}

TEST(LocationFilter, OwnershipRows) {
  LocationFilter filter;
  // Each step sets the ownership and expects its value; picking the same row twice keeps it, and
  // the providers stay all ticked.
  const std::pair<std::uint32_t, int> steps[] = {
      {ownership_rented, 2}, {ownership_owned, 1}, {ownership_owned, 1}, {ownership_any, 0}, {ownership_rented, 2}};
  for (const auto& [id, expected] : steps) {
    filter.apply_action(id);
    EXPECT_EQ(filter.ownership_filter, expected) << std::hex << id;
  }
  EXPECT_TRUE(filter.all_providers_ticked());
}

TEST(LocationFilter, ProviderToggles) {
  LocationFilter filter;
  filter.apply_action(first_provider + 4);
  EXPECT_FALSE(filter.is_provider_ticked(4));
  EXPECT_TRUE(filter.hidden_providers.contains("DataPacket"));
  EXPECT_FALSE(filter.all_providers_ticked());
  EXPECT_EQ(ticked_count(filter), 14);

  // From a partly ticked state "All providers" first ticks all.
  filter.apply_action(all_providers);
  EXPECT_TRUE(filter.all_providers_ticked());
  EXPECT_EQ(ticked_count(filter), 15);

  // Toggling the last provider twice returns to all ticked.
  filter.apply_action(first_provider + 14);
  filter.apply_action(first_provider + 14);
  EXPECT_TRUE(filter.all_providers_ticked());
}

TEST(LocationFilter, AllProvidersSwitchesBetweenAllAndNone) {
  LocationFilter filter;
  filter.apply_action(all_providers);
  EXPECT_EQ(ticked_count(filter), 0);
  EXPECT_EQ(filter.hidden_providers.size(), 15u);
  filter.apply_action(all_providers);
  // A second all-providers press restores the default filter exactly, ownership included, since
  // that was never changed.
  EXPECT_EQ(filter, LocationFilter{});

  // Cleared one by one: the set is full, so "All providers" stays unticked.
  for (std::uint32_t i = 0; i < KNOWN_PROVIDERS.size(); ++i) filter.apply_action(first_provider + i);
  EXPECT_EQ(ticked_count(filter), 0);
  EXPECT_FALSE(filter.all_providers_ticked());
  filter.apply_action(all_providers);
  EXPECT_EQ(filter, LocationFilter{});
}

TEST(LocationFilter, OtherIdsChangeNothing) {
  LocationFilter filter;
  filter.apply_action(ownership_owned);
  filter.apply_action(first_provider + 2);
  const LocationFilter before = filter;
  // Ids past the fifteenth provider up to last, and a spread of other ids up to the maximum, must
  // change neither the ownership nor the providers.
  for (std::uint32_t id = first_provider + 15; id <= last; ++id) filter.apply_action(id);
  for (const std::uint32_t id : {0u, 0x1FFFu, 0x2004u, 0x200Fu, 0x2050u, 0x1100u, 0xFFFFFFFFu}) filter.apply_action(id);
  EXPECT_EQ(filter, before);
}

}  // namespace
}  // namespace orbelin::app
