/*
 * A table checks that accepted text prints in canonical form, and one input also has its parsed
 * fields checked directly. A list of texts must each fail with the Socket error.
 */
#include "platform/net/socket_addr.hpp"

#include <gtest/gtest.h>

namespace orbelin::net {
namespace {

using namespace std::string_view_literals;

TEST(SocketAddr, ParsesBothFormsAndPrintsThemCanonically) {
  struct Case {
    std::string_view input;
    std::string_view canonical;
  };
  // Only the port and the IPv6 spelling change in output: "080" prints as "80", and
  // "2001:DB8:0:0::1" as "2001:db8::1".
  const Case cases[] = {
      {"1.2.3.4:80", "1.2.3.4:80"},
      {"0.0.0.0:0", "0.0.0.0:0"},
      {"255.255.255.255:65535", "255.255.255.255:65535"},
      {"1.2.3.4:080", "1.2.3.4:80"},
      {"[::1]:80", "[::1]:80"},
      {"[2001:DB8:0:0::1]:51820", "[2001:db8::1]:51820"},
      {"[::ffff:1.2.3.4]:443", "[::ffff:1.2.3.4]:443"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto addr = SocketAddr::parse(c.input);
    ASSERT_TRUE(addr);
    EXPECT_EQ(addr->to_string(), c.canonical);
  }
  const auto addr = SocketAddr::parse("[::1]:51820");
  ASSERT_TRUE(addr);
  EXPECT_EQ(addr->ip, IpAddr(*Ipv6Addr::parse("::1")));
  EXPECT_EQ(addr->port, 51820);
}

TEST(SocketAddr, RefusesEverythingElse) {
  // "::1:80" splits at its first colon and leaves an empty host. The sv literal keeps the trailing
  // NUL of the last entry, so its port text is "80" plus one more character.
  for (const auto text : {""sv, "1.2.3.4"sv, "1.2.3.4:"sv, "1.2.3.4:65536"sv, "1.2.3.4:100000"sv, "1.2.3.4:-1"sv,
                          "1.2.3.4:+80"sv, "1.2.3.4:8 0"sv, "1.2.3.4:80 "sv, " 1.2.3.4:80"sv, "01.2.3.4:80"sv,
                          "1.2.3.4:80:90"sv, "::1:80"sv, "[::1]"sv, "[::1]:"sv, "[::1]80"sv, "[::1]:80:80"sv,
                          "[::1]]:80"sv, "[1.2.3.4]:80"sv, "[fe80::1%2]:80"sv, "localhost:80"sv, ":80"sv,
                          "[]:80"sv, "1.2.3.4:80\0"sv}) {
    SCOPED_TRACE(testing::PrintToString(text));
    const auto addr = SocketAddr::parse(text);
    ASSERT_FALSE(addr);
    EXPECT_EQ(addr.error(), AddrParseError::Socket);
  }
}

}  // namespace
}  // namespace orbelin::net
