/*
 * Maps FeatureIndicator values to user-facing texts and implements the set operations that take
 * more than one line. A feature's wire value is both its bit position in FeatureIndicators and its
 * index into the text table. to_vector lists set bits in that order, while sorted_display_texts
 * and debug reorder them by text.
 */
#include "tunnel-types/feature_indicators.hpp"

#include <algorithm>  // std::sort
#include <bit>        // std::popcount

#include "types/debug_text.hpp"

namespace orbelin::tunnel {
namespace {

// Indexed by the enum's numeric value, so entries must stay in FeatureIndicator order, one per
// enumerator.
constexpr std::string_view kDisplayTexts[kFeatureIndicatorCount] = {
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

}  // namespace

std::optional<FeatureIndicator> feature_indicator_from_i32(std::int32_t value) noexcept {
  // Rejects negatives and 16 or more: -1 and 16 give nullopt, while 5 gives Udp2Tcp.
  if (value < 0 || value >= kFeatureIndicatorCount) return std::nullopt;
  return static_cast<FeatureIndicator>(value);
}

std::string_view display(FeatureIndicator feature) noexcept {
  // There is no range check, so feature must be one of the sixteen enumerators.
  return kDisplayTexts[static_cast<int>(feature)];
}

// Each feature owns one bit, so the count of set bits is the number of features.
int FeatureIndicators::size() const noexcept { return std::popcount(bits_); }

std::vector<FeatureIndicator> FeatureIndicators::to_vector() const {
  std::vector<FeatureIndicator> features;
  for (int i = 0; i < kFeatureIndicatorCount; ++i) {
    const auto feature = static_cast<FeatureIndicator>(i);
    if (contains(feature)) features.push_back(feature);
  }
  return features;
}

std::vector<std::string_view> sorted_display_texts(const FeatureIndicators& features) {
  std::vector<std::string_view> texts;
  for (const auto feature : features.to_vector()) texts.push_back(display(feature));
  // Sorts by the texts' byte order, not by wire value: {Multihop, CustomDns} gives "Custom Dns",
  // "Multihop".
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::string debug(const FeatureIndicators& features) {
  types::DebugList list;
  for (const auto text : sorted_display_texts(features)) list.entry(types::debug_quoted(text));
  return types::debug_tuple("FeatureIndicators", list.finish());
}

}  // namespace orbelin::tunnel
