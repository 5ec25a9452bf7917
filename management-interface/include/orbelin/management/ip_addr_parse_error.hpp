#pragma once

#include <string>

#include "orbelin/management/error_link.hpp"

namespace orbelin::management {

// A text that is not an IPv4 or IPv6 address.
class IpAddrParseError final : public ErrorLink {
 public:
  // "invalid IP address syntax".
  [[nodiscard]] std::string display() const override;
  // "AddrParseError(Ip)".
  [[nodiscard]] std::string debug() const override;
};

}  // namespace orbelin::management
