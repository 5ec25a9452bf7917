// The pages of the user interface, their titles and the tabs they belong to.
#pragma once

#include <cstdint>      // std::uint8_t
#include <string_view>  // std::string_view

namespace orbelin::app {

/// A page identifier; the values are fixed.
enum class Page : std::uint8_t {
  Status = 0,
  SelectLocation = 1,
  Filter = 2,
  Account = 3,
  Devices = 4,
  Settings = 5,
  Zemra = 6,
  Multihop = 7,
  Vpn = 8,
  DnsContentBlockers = 9,
  CustomDns = 10,
  AntiCensorship = 11,
  ApiAccess = 12,
  SplitTunneling = 13,
  ServerIpOverrides = 14,
  Logs = 15,
};

inline constexpr int kPageCount = 16;

/// A tab number, 0 to 3; also the action id of the tab's header.
using Tab = std::uint8_t;

inline constexpr Tab kStatusTab = 0;
inline constexpr Tab kAccountTab = 1;
inline constexpr Tab kSettingsTab = 2;
inline constexpr Tab kLogsTab = 3;
inline constexpr int kTabCount = 4;

/// The page's title as shown in its header, such as "Split tunneling".
[[nodiscard]] std::string_view title(Page page) noexcept;

/// The tab the page belongs to.
[[nodiscard]] Tab tab(Page page) noexcept;

/// The page a tab shows when nothing was entered on top of it; a tab above 3
/// reads as 3.
[[nodiscard]] Page root_page_of(Tab tab) noexcept;

}  // namespace orbelin::app
