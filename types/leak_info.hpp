// Traffic the daemon saw leaving outside the tunnel.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "platform/net/ip_addr.hpp"

namespace orbelin::types {

struct LeakInfo {
  std::vector<net::IpAddr> ip_addrs;  // in the daemon's order, duplicates kept
  std::string interface;

  friend bool operator==(const LeakInfo&, const LeakInfo&) = default;
};

}  // namespace orbelin::types
