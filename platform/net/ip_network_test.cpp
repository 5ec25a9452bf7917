/*
 * Checks CIDR parsing through the public interface with three groups of cases. A table of accepted
 * texts gives each one's canonical output, network address and host-bit flag. A table of refused
 * texts gives the error each gets. The last test covers the prefix bound of `create`. The refused
 * table also pins the order of checks in `parse`: a missing "/" is reported before a bad address,
 * and a bad address before a bad prefix.
 */
#include "platform/net/ip_network.hpp"

#include <gtest/gtest.h>

namespace orbelin::net {
namespace {

using namespace std::string_view_literals;

TEST(IpNetwork, ParsesCidrTextAndFindsTheNetworkAddress) {
  struct Case {
    std::string_view input;
    std::string_view text;
    std::string_view network;
    bool host_bits;
  };
  // Inputs differ from the expected text only where the address has a canonical spelling, such as
  // "::0" printing as "::" and "FE80::1" as "fe80::1". The prefix prints as given.
  const Case cases[] = {
      {"10.0.0.0/8", "10.0.0.0/8", "10.0.0.0", false},
      {"0.0.0.0/0", "0.0.0.0/0", "0.0.0.0", false},
      {"::0/0", "::/0", "::", false},
      {"fd00::/8", "fd00::/8", "fd00::", false},
      {"10.0.0.1/8", "10.0.0.1/8", "10.0.0.0", true},
      {"1.2.3.4/32", "1.2.3.4/32", "1.2.3.4", false},
      {"192.168.1.130/25", "192.168.1.130/25", "192.168.1.128", true},
      {"255.255.255.255/0", "255.255.255.255/0", "0.0.0.0", true},
      {"::1/128", "::1/128", "::1", false},
      {"FE80::1/10", "fe80::1/10", "fe80::", true},
      {"ffff:ffff::/9", "ffff:ffff::/9", "ff80::", true},
      {"2001:db8::1ff/119", "2001:db8::1ff/119", "2001:db8::", true},
      {"2001:db8::1ff/120", "2001:db8::1ff/120", "2001:db8::100", true},
      {"::ffff:10.0.0.0/104", "::ffff:10.0.0.0/104", "::ffff:10.0.0.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto network = IpNetwork::parse(c.input);
    ASSERT_TRUE(network);
    EXPECT_EQ(network->to_string(), c.text);
    EXPECT_EQ(network->network_address().to_string(), c.network);
    EXPECT_EQ(network->has_host_bits(), c.host_bits);
    // Round trip: the canonical text must parse to an equal network, host bits and prefix
    // included.
    EXPECT_EQ(IpNetwork::parse(c.text), network);
  }
}

TEST(IpNetwork, RefusesOtherTextsWithTheReason) {
  struct Case {
    std::string_view input;
    NetworkParseError error;
  };
  const Case cases[] = {
      {"", NetworkParseError::MissingPrefix},
      {"10.0.0.0", NetworkParseError::MissingPrefix},
      {"::1", NetworkParseError::MissingPrefix},
      {"/8", NetworkParseError::InvalidAddress},
      {"10.0.0/8", NetworkParseError::InvalidAddress},
      {" 10.0.0.0/8", NetworkParseError::InvalidAddress},
      {"[::1]/8", NetworkParseError::InvalidAddress},
      {"10.0.0.0/", NetworkParseError::InvalidPrefix},
      {"10.0.0.0/33", NetworkParseError::InvalidPrefix},
      {"::/129", NetworkParseError::InvalidPrefix},
      {"10.0.0.0/08", NetworkParseError::InvalidPrefix},
      {"10.0.0.0/+8", NetworkParseError::InvalidPrefix},
      {"10.0.0.0/8/8", NetworkParseError::InvalidPrefix},
      {"10.0.0.0/ 8", NetworkParseError::InvalidPrefix},
      {"10.0.0.0/8 ", NetworkParseError::InvalidPrefix},
      {"10.0.0.0/255.0.0.0", NetworkParseError::InvalidPrefix},
      {"::/1000", NetworkParseError::InvalidPrefix},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto network = IpNetwork::parse(c.input);
    ASSERT_FALSE(network);
    EXPECT_EQ(network.error(), c.error);
  }
  EXPECT_EQ(describe(NetworkParseError::MissingPrefix), "missing prefix length");
  EXPECT_EQ(describe(NetworkParseError::InvalidAddress), "invalid IP address syntax");
  EXPECT_EQ(describe(NetworkParseError::InvalidPrefix), "invalid prefix length");
}

TEST(IpNetwork, CreateChecksThePrefixAgainstTheFamily) {
  // 33 and 129 are one past each family's bit count. The default network is IPv4 with prefix 0.
  EXPECT_TRUE(IpNetwork::create(Ipv4Addr(10, 0, 0, 0), 32));
  EXPECT_EQ(IpNetwork::create(Ipv4Addr(10, 0, 0, 0), 33).error(), NetworkParseError::InvalidPrefix);
  EXPECT_TRUE(IpNetwork::create(Ipv6Addr(), 128));
  EXPECT_EQ(IpNetwork::create(Ipv6Addr(), 129).error(), NetworkParseError::InvalidPrefix);
  EXPECT_EQ(IpNetwork().to_string(), "0.0.0.0/0");
}

}  // namespace
}  // namespace orbelin::net
