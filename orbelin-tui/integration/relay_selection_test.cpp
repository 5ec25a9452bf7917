// Finding a relay by hostname in the relay list.
#include "orbelin-tui/integration/relay_selection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orbelin::integration::rpc {
namespace {

using types::GeographicLocationConstraint;

types::Relay relay(std::string hostname, bool active) {
  types::Relay r;
  r.hostname = std::move(hostname);
  r.active = active;
  return r;
}

// se/got: se-got-wg-001 (inactive), SE-GOT-WG-002; se/sto: se-sto-wg-002, ΑΘΗΝΑ-1;
// gr/ath: αθηνα-1 (inactive), İst-1.
types::RelayList sample_list() {
  types::RelayList list;
  list.countries = {
      {"Sweden",
       "se",
       {{"Gothenburg", "got", 0, 0, {relay("se-got-wg-001", false), relay("SE-GOT-WG-002", true)}},
        {"Stockholm", "sto", 0, 0, {relay("se-sto-wg-002", true), relay("ΑΘΗΝΑ-1", true)}}}},
      {"Greece", "gr", {{"Athens", "ath", 0, 0, {relay("αθηνα-1", false), relay("İst-1", true)}}}},
  };
  return list;
}

TEST(FindActiveRelay, Table) {
  struct Case {
    const char* hostname;
    std::optional<GeographicLocationConstraint> found;
  };
  const Case cases[] = {
      // The list's spelling comes back, whatever the caller's case.
      {"se-got-wg-002", GeographicLocationConstraint::hostname("se", "got", "SE-GOT-WG-002")},
      {"Se-Got-Wg-002", GeographicLocationConstraint::hostname("se", "got", "SE-GOT-WG-002")},
      {"SE-STO-WG-002", GeographicLocationConstraint::hostname("se", "sto", "se-sto-wg-002")},
      // Only on an inactive relay.
      {"se-got-wg-001", std::nullopt},
      // Case beyond ASCII; the inactive relay of the same name is passed over.
      {"αθηνα-1", GeographicLocationConstraint::hostname("se", "sto", "ΑΘΗΝΑ-1")},
      // İ lower-cases to i and a combining dot above, so a plain "ist-1" is another name.
      {"i\u0307st-1", GeographicLocationConstraint::hostname("gr", "ath", "İst-1")},
      {"ist-1", std::nullopt},
      {"", std::nullopt},
      {"se-got", std::nullopt},
  };
  const types::RelayList list = sample_list();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostname);
    EXPECT_EQ(find_active_relay(list, c.hostname), c.found);
  }
}

TEST(FindActiveRelay, FirstOfTwoEqualNamesWins) {
  types::RelayList list = sample_list();
  list.countries[1].cities[0].relays.push_back(relay("se-got-wg-002", true));
  EXPECT_EQ(find_active_relay(list, "SE-GOT-WG-002"),
            GeographicLocationConstraint::hostname("se", "got", "SE-GOT-WG-002"));
  list.countries[0].cities[0].relays[1].active = false;
  EXPECT_EQ(find_active_relay(list, "SE-GOT-WG-002"),
            GeographicLocationConstraint::hostname("gr", "ath", "se-got-wg-002"));
}

TEST(NoRelayMatches, KeepsTheHostnameAsGiven) {
  const CallError error = no_relay_matches("SE-Nowhere");
  ASSERT_EQ(error.kind(), CallError::Kind::Validation);
  EXPECT_EQ(*error.validation_text(), "no active relay matches hostname: SE-Nowhere");
}

}  // namespace
}  // namespace orbelin::integration::rpc
