/*
 * Gives the fixed display and debug texts of an IP address parse error, neither of which depends
 * on any state.
 */
#include "orbelin/management/ip_addr_parse_error.hpp"

namespace orbelin::management {

std::string IpAddrParseError::display() const { return "invalid IP address syntax"; }

std::string IpAddrParseError::debug() const { return "AddrParseError(Ip)"; }

}  // namespace orbelin::management
