#include "orbelin-tui/integration/relay_selection.hpp"

#include <string>  // std::string

#include <fmt/format.h>

#include "platform/unicode/case_mapping.hpp"

namespace orbelin::integration::rpc {

CallError no_relay_matches(std::string_view hostname) {
  return CallError::validation(fmt::format("no active relay matches hostname: {}", hostname));
}

std::optional<types::GeographicLocationConstraint> find_active_relay(const types::RelayList& list,
                                                                     std::string_view hostname) {
  const std::string wanted = unicode::to_lower(hostname);
  for (const types::RelayListCountry& country : list.countries) {
    for (const types::RelayListCity& city : country.cities) {
      for (const types::Relay& relay : city.relays) {
        if (!relay.active || unicode::to_lower(relay.hostname) != wanted) continue;
        return types::GeographicLocationConstraint::hostname(country.code, city.code, relay.hostname);
      }
    }
  }
  return std::nullopt;
}

}  // namespace orbelin::integration::rpc
