// A server IP override: the in-addresses the user chose for one relay.
#pragma once

#include <optional>  // std::optional
#include <string>    // std::string

#include "platform/net/ip_addr.hpp"

namespace orbelin::types {

/// Replaces the published in-address of the relay `hostname`. Neither address
/// set means "remove this host's override" when sent.
struct RelayOverride {
  std::string hostname;
  std::optional<net::Ipv4Addr> ipv4_addr_in;
  std::optional<net::Ipv6Addr> ipv6_addr_in;

  friend bool operator==(const RelayOverride&, const RelayOverride&) = default;
};

}  // namespace orbelin::types
