/*
 * Tests the address types in three ways: fixed lists of texts that must parse to an expected
 * canonical text or be refused with the family's error, compile-time checks of the bit and mapping
 * conversions, and a seeded random comparison against the C library's inet_ntop and inet_pton.
 * Every accepted case also parses its canonical text again and expects the same value. Ordering,
 * hashing and the error texts of describe are checked last.
 */
#include "platform/net/ip_addr.hpp"

#include <arpa/inet.h>  // inet_ntop, inet_pton: a second opinion in tests only
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <unordered_set>

namespace orbelin::net {
namespace {

using namespace std::string_view_literals;

// from_bits reads the number in network order: 0x0a000001 splits into the bytes 0x0a, 0x00, 0x00,
// 0x01, which is 10.0.0.1.
static_assert(Ipv4Addr::from_bits(0x0a000001).octets() == std::array<std::uint8_t, 4>{10, 0, 0, 1});
static_assert(Ipv4Addr(10, 0, 0, 1).to_bits() == 0x0a000001);
// to_ipv6_mapped puts the four octets after ten zero bytes and 0xff 0xff, exactly the pattern
// to_ipv4_mapped checks for, so the round trip returns the same address.
static_assert(Ipv4Addr(1, 2, 3, 4).to_ipv6_mapped().to_ipv4_mapped() == Ipv4Addr(1, 2, 3, 4));

TEST(Ipv4Addr, AcceptsDottedDecimalAndPrintsItBack) {
  for (const auto text : {"0.0.0.0", "255.255.255.255", "10.0.0.1", "192.168.1.20", "1.2.3.0", "100.64.0.99"}) {
    SCOPED_TRACE(text);
    const auto addr = Ipv4Addr::parse(text);
    ASSERT_TRUE(addr);
    EXPECT_EQ(addr->to_string(), text);
  }
  EXPECT_EQ(Ipv4Addr::parse("192.168.1.20"), Ipv4Addr(192, 168, 1, 20));
}

TEST(Ipv4Addr, RefusesEverythingElse) {
  // Each text breaks one rule: the part count, a value over 255, more than three digits, a leading
  // zero, an empty part, characters around the address, a non-ASCII digit, an inner NUL (kept
  // because the literal is a string_view), or another form.
  for (const auto text : {""sv, "1.2.3"sv, "1.2.3.4.5"sv, "256.0.0.1"sv, "1.2.3.256"sv, "1.2.3.1000"sv,
                          "1234.1.1.1"sv,
                          // leading zeros would read as octal elsewhere
                          "01.2.3.4"sv, "1.2.3.04"sv, "00.0.0.0"sv, "1.2.3.000"sv,
                          "1..2.3"sv, ".1.2.3"sv, "1.2.3.4."sv, " 1.2.3.4"sv, "1.2.3.4 "sv, "+1.2.3.4"sv,
                          "1.2.3.-4"sv, "0x1.2.3.4"sv, "1.2.3.4:80"sv, "1.2.3.4/32"sv, "localhost"sv,
                          "\xd9\xa1.2.3.4"sv /* Arabic-Indic one */, "1.2.3.4\0"sv, "::1"sv, "16909060"sv}) {
    // PrintToString escapes the NUL and non-ASCII bytes so the failing case is readable in the
    // trace.
    SCOPED_TRACE(testing::PrintToString(text));
    const auto addr = Ipv4Addr::parse(text);
    ASSERT_FALSE(addr);
    EXPECT_EQ(addr.error(), AddrParseError::Ipv4);
  }
}

struct Ipv6Case {
  std::string_view input;
  std::string_view canonical;
};

TEST(Ipv6Addr, ParsesAndPrintsTheRfc5952Form) {
  // In "2001:0:0:1:0:0:0:1" the zero runs have lengths 2 (at group 1) and 3 (at group 4);
  // to_string keeps the longer, giving "2001:0:0:1::1". A lone zero never becomes "::" because
  // run_length starts at 1.
  const Ipv6Case cases[] = {
      {"::", "::"},
      {"0:0:0:0:0:0:0:0", "::"},
      {"::1", "::1"},
      {"0:0:0:0:0:0:0:1", "::1"},
      {"1::", "1::"},
      {"1:0:0:0:0:0:0:0", "1::"},
      {"2001:db8::1", "2001:db8::1"},
      // leading zeros dropped, lower case
      {"2001:0DB8:0000:0000:0000:0000:0000:0001", "2001:db8::1"},
      {"ABCD:EF01:2345:6789:ABCD:EF01:2345:6789", "abcd:ef01:2345:6789:abcd:ef01:2345:6789"},
      {"0001:0002::", "1:2::"},
      // the longest run is shortened
      {"2001:0:0:1:0:0:0:1", "2001:0:0:1::1"},
      {"1:0:0:2:0:0:0:3", "1:0:0:2::3"},
      // equal runs: the leftmost one
      {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},
      {"0:0:1:0:0:1:0:0", "::1:0:0:1:0:0"},
      // a single zero group stays
      {"2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1"},
      {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
      {"::2:3:4:5:6:7:8", "0:2:3:4:5:6:7:8"},
      {"1:0:1:0:1:0:1:0", "1:0:1:0:1:0:1:0"},
      {"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8"},
      {"fe80::1:2", "fe80::1:2"},
      {"ffff::", "ffff::"},
      // IPv4-mapped addresses keep the dotted form; other embeddings do not
      {"::ffff:192.0.2.128", "::ffff:192.0.2.128"},
      {"::ffff:c000:280", "::ffff:192.0.2.128"},
      {"0:0:0:0:0:ffff:1.2.3.4", "::ffff:1.2.3.4"},
      {"::ffff:0:0", "::ffff:0.0.0.0"},
      {"::192.0.2.128", "::c000:280"},
      {"64:ff9b::192.0.2.33", "64:ff9b::c000:221"},
      {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304"},
      {"::1:ffff:1.2.3.4", "::1:ffff:102:304"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto addr = Ipv6Addr::parse(c.input);
    ASSERT_TRUE(addr);
    EXPECT_EQ(addr->to_string(), c.canonical);
    // Parsing the printed text back to the same value proves to_string's output is valid input.
    EXPECT_EQ(Ipv6Addr::parse(c.canonical), addr);
  }
}

TEST(Ipv6Addr, RefusesEverythingElse) {
  for (const auto text : {""sv, ":"sv, ":::"sv, "1:::2"sv, "::1::"sv, "1::2::3"sv, ":1::"sv, "1:"sv, ":1"sv,
                          "1:2:3:4:5:6:7"sv, "1:2:3:4:5:6:7:8:9"sv,
                          // "::" must stand for at least one group
                          "1:2:3:4:5:6:7:8::"sv, "::1:2:3:4:5:6:7:8"sv, "1::2:3:4:5:6:7:8"sv,
                          "12345::"sv, "::12345"sv, "g::"sv, "0x1::"sv, "-1::"sv,
                          // embedded IPv4 only as the last two groups, and strict
                          "1.2.3.4"sv, "::1.2.3"sv, "::1.2.3.4.5"sv, "::01.2.3.4"sv, "::256.1.1.1"sv,
                          "1.2.3.4::"sv, "::1.2.3.4:5"sv, "1:2:3:4:5:6:7:1.2.3.4"sv, "::1.2.3.4::"sv,
                          // brackets, zones, prefixes and spaces belong to other forms
                          "[::1]"sv, "fe80::1%eth0"sv, "fe80::1%1"sv, " ::1"sv, "::1 "sv, "::ffff:1.2.3.4/96"sv,
                          "::1\0"sv}) {
    SCOPED_TRACE(testing::PrintToString(text));
    const auto addr = Ipv6Addr::parse(text);
    ASSERT_FALSE(addr);
    EXPECT_EQ(addr.error(), AddrParseError::Ipv6);
  }
}

// The C library's formatter agrees with ours except for the deprecated
// IPv4-compatible form (::a.b.c.d), which it prints dotted and we in hex.
TEST(Ipv6Addr, FormattingAgreesWithTheCLibrary) {
  // The fixed seed makes the 20000 cases the same on every run.
  std::mt19937 random(5952);
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<int> any(0, 0xffff);
  for (int n = 0; n < 20000; ++n) {
    std::array<std::uint16_t, 8> groups{};
    for (auto& group : groups) {
      const int k = kind(random);
      // Kinds 0 to 2 give zero half the time, producing many zero runs of varied lengths to
      // exercise the choice of "::"; 3 and 4 give 1 and 0xffff, and 5 any value.
      group = static_cast<std::uint16_t>(k <= 2 ? 0 : k == 3 ? 1 : k == 4 ? 0xffff : any(random));
    }
    // Every seventh address is forced into the ::ffff:x:y form so the dotted IPv4-mapped output is
    // compared too.
    if (n % 7 == 0) groups = {0, 0, 0, 0, 0, 0xffff, groups[6], groups[7]};
    const Ipv6Addr addr(groups);
    const bool ipv4_compatible = groups[0] == 0 && groups[1] == 0 && groups[2] == 0 && groups[3] == 0 &&
                                 groups[4] == 0 && groups[5] == 0 && groups[6] != 0;
    if (ipv4_compatible) continue;

    char expected[INET6_ADDRSTRLEN];
    // INET6_ADDRSTRLEN holds the longest IPv6 text plus its NUL.
    ASSERT_NE(::inet_ntop(AF_INET6, addr.octets().data(), expected, sizeof expected), nullptr);
    const auto text = addr.to_string();
    ASSERT_EQ(text, expected);

    std::array<std::uint8_t, 16> bytes{};
    // inet_pton returns 1 only for text it accepts as an IPv6 address.
    ASSERT_EQ(::inet_pton(AF_INET6, text.c_str(), bytes.data()), 1);
    EXPECT_EQ(bytes, addr.octets());
    EXPECT_EQ(Ipv6Addr::parse(text), addr);
  }
}

TEST(IpAddr, ParsesEitherFamily) {
  const auto v4 = IpAddr::parse("10.0.0.1");
  ASSERT_TRUE(v4);
  EXPECT_TRUE(v4->is_v4());
  EXPECT_EQ(v4->v4(), Ipv4Addr(10, 0, 0, 1));
  EXPECT_EQ(v4->v6(), std::nullopt);

  // Upper-case hex is accepted and printed in lower case.
  const auto v6 = IpAddr::parse("FE80::1");
  ASSERT_TRUE(v6);
  EXPECT_TRUE(v6->is_v6());
  EXPECT_EQ(v6->to_string(), "fe80::1");

  const auto mapped = IpAddr::parse("::ffff:10.0.0.1");
  ASSERT_TRUE(mapped);
  EXPECT_TRUE(mapped->is_v6());
  EXPECT_NE(*mapped, *v4);

  for (const auto text : {"", "10.0.0.1:80", "[::1]", "example.com", "10.0.0.0/8"}) {
    SCOPED_TRACE(text);
    // Refusal by both parsers reports Ip, not the error of the last parser tried.
    EXPECT_EQ(IpAddr::parse(text).error(), AddrParseError::Ip);
  }
}

TEST(IpAddr, OrdersByFamilyThenValueAndHashesForSets) {
  const IpAddr a = Ipv4Addr(9, 0, 0, 0);
  const IpAddr b = Ipv4Addr(10, 0, 0, 0);
  const IpAddr c = *Ipv6Addr::parse("::");
  const IpAddr d = *Ipv6Addr::parse("::1");
  EXPECT_LT(a, b);
  // The defaulted comparison of the variant compares the alternative index first, so any IPv4
  // address sorts before any IPv6 one.
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);

  // The repeated b and d collapse: the set through ordering, the unordered set through hash and
  // equality, so both hold four.
  const std::set<IpAddr> ordered{d, b, a, c, b};
  EXPECT_EQ(ordered.size(), 4U);
  EXPECT_EQ(*ordered.begin(), a);
  const std::unordered_set<IpAddr> hashed{d, b, a, c, b, d};
  EXPECT_EQ(hashed.size(), 4U);
}

TEST(AddrParseError, Texts) {
  EXPECT_EQ(describe(AddrParseError::Ip), "invalid IP address syntax");
  EXPECT_EQ(describe(AddrParseError::Ipv4), "invalid IPv4 address syntax");
  EXPECT_EQ(describe(AddrParseError::Ipv6), "invalid IPv6 address syntax");
  EXPECT_EQ(describe(AddrParseError::Socket), "invalid socket address syntax");
}

}  // namespace
}  // namespace orbelin::net
