/*
 * Converts IpVersion to its user text or its variant name; any value but V4 counts as V6.
 */
#include "tunnel-types/ip_version.hpp"

namespace orbelin::tunnel {

std::string_view display(IpVersion version) noexcept {
  return version == IpVersion::V4 ? "IPv4" : "IPv6";
}

std::string_view debug(IpVersion version) noexcept {
  return version == IpVersion::V4 ? "V4" : "V6";
}

}  // namespace orbelin::tunnel
