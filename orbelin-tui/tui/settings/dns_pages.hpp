// The DNS content blockers and Custom DNS pages, and the blockers they show.
#pragma once

#include <array>        // std::array
#include <string_view>  // std::string_view

#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "types/tunnel_options.hpp"

namespace orbelin::tui::settings {

// A content blocker of the default resolver: its name and the flag that switches it.
struct DnsBlocker {
  std::string_view name;
  bool types::DefaultDnsOptions::*flag;
};

// The six blockers; blocker k has the toggle settings_ids::dns_blockers.at(k).
inline constexpr std::array<DnsBlocker, 6> kDnsBlockers = {{
    {"Ads", &types::DefaultDnsOptions::block_ads},
    {"Trackers", &types::DefaultDnsOptions::block_trackers},
    {"Malware", &types::DefaultDnsOptions::block_malware},
    {"Adult content", &types::DefaultDnsOptions::block_adult_content},
    {"Gambling", &types::DefaultDnsOptions::block_gambling},
    {"Social media", &types::DefaultDnsOptions::block_social_media},
}};

// DNS content blockers: the help and one row per blocker with its state and check box
// (every blocker "Off" without settings).
void draw_dns_blockers_page(const PageBody& body);
// Custom DNS: the help, the status, the servers ("Edit" and "Remove" for the first 16)
// and "Add address".
void draw_custom_dns_page(const PageBody& body);

}  // namespace orbelin::tui::settings
