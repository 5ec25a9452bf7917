/*
 * Builds the debug form of a GeoIpLocation with one field per member in declaration order.
 * Optional members are wrapped by debug_optional, and text members are quoted.
 */
#include "tunnel-types/geo_ip_location.hpp"

#include "types/debug_text.hpp"

namespace orbelin::tunnel {
namespace {

// Generic over the address type; the explicit <net::Ipv4Addr> and <net::Ipv6Addr> arguments below
// turn it into a concrete function for each optional address.
std::string address_form(const auto& address) { return address.to_string(); }

}  // namespace

std::string debug(const GeoIpLocation& location) {
  const auto text = types::debug_quoted;
  // Latitude and longitude go through debug_float; country is the only text member not wrapped in
  // debug_optional.
  return types::DebugStruct("GeoIpLocation")
      .field("latitude", types::debug_float(location.latitude))
      .field("longitude", types::debug_float(location.longitude))
      .field("ipv4", types::debug_optional(location.ipv4, address_form<net::Ipv4Addr>))
      .field("ipv6", types::debug_optional(location.ipv6, address_form<net::Ipv6Addr>))
      .field("orbelin_exit_ip", types::debug_bool(location.orbelin_exit_ip))
      .field("hostname", types::debug_optional(location.hostname, text))
      .field("city", types::debug_optional(location.city, text))
      .field("country", types::debug_quoted(location.country))
      .field("entry_hostname", types::debug_optional(location.entry_hostname, text))
      .field("entry_city", types::debug_optional(location.entry_city, text))
      .field("entry_country", types::debug_optional(location.entry_country, text))
      .finish();
}

}  // namespace orbelin::tunnel
