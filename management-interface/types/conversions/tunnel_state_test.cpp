#include "management-interface/types/conversions/tunnel_state.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orbelin::management {
namespace {

proto::Endpoint wire_endpoint(std::string address, int protocol) {
  proto::Endpoint endpoint;
  endpoint.set_address(std::move(address));
  endpoint.set_protocol(protocol);
  return endpoint;
}

TEST(EndpointConversion, ParsesTheSocketAddressThenTheProtocol) {
  struct Case {
    const char* address;
    int protocol;
    std::optional<const char*> failure;  // none: converts
  };
  const Case cases[] = {
      {"10.0.0.1:51820", 0, std::nullopt},
      {"[2001:db8::1]:443", 1, std::nullopt},
      {"10.0.0.1", 0, "invalid endpoint address"},
      {"2001:db8::1:443", 0, "invalid endpoint address"},
      {"", 0, "invalid endpoint address"},
      {"10.0.0.1:65536", 0, "invalid endpoint address"},
      {"10.0.0.1:53", 2, "invalid transport protocol"},
      {"10.0.0.1:53", -1, "invalid transport protocol"},
      {"nonsense", 7, "invalid endpoint address"},  // the address is tested first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const auto endpoint = try_from_proto(wire_endpoint(c.address, c.protocol));
    if (c.failure) {
      ASSERT_FALSE(endpoint);
      EXPECT_EQ(endpoint.error().text(), *c.failure);
    } else {
      ASSERT_TRUE(endpoint) << endpoint.error().text();
      EXPECT_EQ(endpoint->address.to_string(), c.address);
      EXPECT_EQ(endpoint->protocol,
                c.protocol == 0 ? tunnel::TransportProtocol::Udp : tunnel::TransportProtocol::Tcp);
    }
  }
}

}  // namespace
}  // namespace orbelin::management
