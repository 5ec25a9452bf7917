/*
 * Checks that build_relay_rows keeps list order, drops inactive relays, skips countries and cities
 * with nothing in them, keeps duplicate hostnames and returns nothing for an empty list.
 */
#include "types/relay_rows.hpp"

#include <gtest/gtest.h>

namespace orbelin::types {
namespace {

// Sets only the hostname and the active flag; every other relay field keeps its default.
Relay relay(std::string hostname, bool active) {
  Relay r;
  r.hostname = std::move(hostname);
  r.active = active;
  return r;
}

TEST(BuildRelayRows, OneRowPerActiveRelayInListOrder) {
  RelayList list;
  list.countries = {
      {"Sweden",
       "se",
       {{"Gothenburg",
         "got",
         57.7,
         11.9,
         {relay("se-got-wg-002", true), relay("se-got-wg-001", true)}},
        {"Malmö", "mma", 55.6, 13.0, {relay("se-mma-wg-001", false)}},
        {"Stockholm", "sto", 59.3, 18.0, {relay("se-sto-wg-001", true)}}}},
      {"Empty", "xx", {}},
      {"Germany",
       "de",
       {{"Berlin", "ber", 52.5, 13.4, {}},
        {"Frankfurt", "fra", 50.1, 8.7, {relay("se-got-wg-001", true)}}}},
  };
  // The Gothenburg rows stay in list order, 002 before 001, because nothing is sorted.
  const std::vector<RelayRow> expected = {
      {"se-got-wg-002", "Sweden", "se", "Gothenburg", "got"},
      {"se-got-wg-001", "Sweden", "se", "Gothenburg", "got"},
      {"se-sto-wg-001", "Sweden", "se", "Stockholm", "sto"},
      {"se-got-wg-001", "Germany", "de", "Frankfurt", "fra"},  // duplicates are kept
  };
  EXPECT_EQ(build_relay_rows(list.countries), expected);
  EXPECT_TRUE(build_relay_rows({}).empty());
}

}  // namespace
}  // namespace orbelin::types
