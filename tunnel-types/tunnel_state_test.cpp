#include "tunnel-types/tunnel_state.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orbelin::tunnel {
namespace {

TEST(FeatureIndicator, WireValuesAndDisplayTexts) {
  // These texts are indexed by wire value, so their order must follow the enum's numbering.
  const char* const texts[] = {
      "Quantum Resistance",
      "Multihop",
      "Split Tunneling",
      "Lockdown Mode",
      "WireGuard Port",
      "Udp2Tcp",
      "Shadowsocks",
      "Quic",
      "LWO",
      "LAN Sharing",
      "Dns Content Blocker",
      "Custom Dns",
      "Server Ip Override",
      "Custom MTU",
      "ZEMRA",
      "ZEMRA: Multihop",
  };
  for (int value = 0; value < kFeatureIndicatorCount; ++value) {
    SCOPED_TRACE(value);
    const auto feature = feature_indicator_from_i32(value);
    ASSERT_TRUE(feature);
    EXPECT_EQ(static_cast<int>(*feature), value);
    EXPECT_EQ(display(*feature), texts[value]);
  }
  // The first value past the last indicator and a negative value must both be rejected.
  EXPECT_FALSE(feature_indicator_from_i32(16));
  EXPECT_FALSE(feature_indicator_from_i32(-1));
}

TEST(FeatureIndicators, ASetWhoseDebugFormSortsTheTexts) {
  FeatureIndicators features;
  // CustomMtu is inserted twice, so the set ends with four members, and the insertion order
  // differs from the sorted order the debug form must show.
  for (const auto feature :
       {FeatureIndicator::ZemraMultihop, FeatureIndicator::CustomMtu, FeatureIndicator::Zemra,
        FeatureIndicator::CustomMtu, FeatureIndicator::Lwo}) {
    features.insert(feature);
  }
  EXPECT_EQ(features.size(), 4);
  EXPECT_TRUE(features.contains(FeatureIndicator::Lwo));
  EXPECT_FALSE(features.contains(FeatureIndicator::Quic));
  EXPECT_EQ(debug(features),
            R"(FeatureIndicators(["Custom MTU", "LWO", "ZEMRA", "ZEMRA: Multihop"]))");
  EXPECT_EQ(debug(FeatureIndicators()), "FeatureIndicators([])");
}

TEST(TunnelStateDebug, DisconnectedWithALocationQuotesAndEscapesItsTexts) {
  GeoIpLocation location;
  location.latitude = 59.3;
  location.longitude = 18.0;
  location.ipv6 = *net::Ipv6Addr::parse("2001:DB8:0:0::1");
  location.country = "Sweden";
  // The quote and the newline must come out escaped inside the city's Some(...), and the IPv6
  // address must appear in its compressed lower-case text.
  location.city = "Stock\"holm\n";
  const TunnelState state{TunnelState::Disconnected{location, false}};
  EXPECT_EQ(
      debug(state),
      "Disconnected { location: Some(GeoIpLocation { latitude: 59.3, longitude: 18.0, ipv4: None, "
      "ipv6: Some(2001:db8::1), orbelin_exit_ip: false, hostname: None, city: "
      "Some(\"Stock\\\"holm\\n\"), country: \"Sweden\", entry_hostname: None, entry_city: None, "
      "entry_country: None }), locked_down: false }");
  // A state with one payload uses the tuple form, unlike Disconnected's field form.
  EXPECT_EQ(debug(TunnelState{TunnelState::Disconnecting{ActionAfterDisconnect::Block}}),
            "Disconnecting(Block)");
}

TEST(SmallTunnelTypes, ObfuscationTypeTexts) {
  EXPECT_EQ(display(ObfuscationType::Udp2Tcp), "Udp2Tcp");
  EXPECT_EQ(display(ObfuscationType::Shadowsocks), "Shadowsocks");
  // Display and debug texts differ here: the display form is upper-case, while the debug form is
  // the variant name.
  EXPECT_EQ(display(ObfuscationType::Quic), "QUIC");
  EXPECT_EQ(display(ObfuscationType::Lwo), "LWO");
  EXPECT_EQ(debug(ObfuscationType::Quic), "Quic");
}

}  // namespace
}  // namespace orbelin::tunnel
