/*
 * Checks the debug text of Endpoint for both address families, and the display and debug texts of
 * TransportProtocol and IpVersion.
 */
#include "tunnel-types/endpoint.hpp"

#include <gtest/gtest.h>

#include "tunnel-types/ip_version.hpp"

namespace orbelin::tunnel {
namespace {

TEST(Endpoint, DebugFormShowsTheSocketAddressInItsTextForm) {
  const Endpoint v4{*net::SocketAddr::parse("10.0.0.1:51820"), TransportProtocol::Udp};
  // An IPv6 socket address keeps its brackets in the debug form, so the port stays apart from the
  // address.
  const Endpoint v6{*net::SocketAddr::parse("[2001:db8::1]:443"), TransportProtocol::Tcp};
  EXPECT_EQ(debug(v4), "Endpoint { address: 10.0.0.1:51820, protocol: Udp }");
  EXPECT_EQ(debug(v6), "Endpoint { address: [2001:db8::1]:443, protocol: Tcp }");
}

TEST(SmallTunnelTypes, DisplayAndDebugTexts) {
  // display gives the user text and debug gives the variant name, and they differ in case, e.g.
  // "UDP" and "Udp".
  EXPECT_EQ(display(TransportProtocol::Udp), "UDP");
  EXPECT_EQ(display(TransportProtocol::Tcp), "TCP");
  EXPECT_EQ(display(IpVersion::V4), "IPv4");
  EXPECT_EQ(display(IpVersion::V6), "IPv6");
  EXPECT_EQ(debug(IpVersion::V6), "V6");
  EXPECT_EQ(debug(TransportProtocol::Tcp), "Tcp");
}

}  // namespace
}  // namespace orbelin::tunnel
