/*
 * Maps each page to its header title and owning tab through one table indexed by the enum's value,
 * and each tab to its root page through a second table. Both lookups clamp out-of-range input
 * instead of reading past either table, so kPages must list pages in enum order and kRootPages
 * must list tabs in order.
 */
#include "orbelin-tui/app/state/page.hpp"

#include <array>  // std::array

namespace orbelin::app {
namespace {

struct PageInfo {
  std::string_view title;
  Tab tab;
};

// Indexed by the page's value.
constexpr std::array<PageInfo, kPageCount> kPages = {{
    {"Status", kStatusTab},
    {"Select location", kStatusTab},
    {"Filter", kStatusTab},
    {"Account", kAccountTab},
    {"Devices", kAccountTab},
    {"Settings", kSettingsTab},
    {"ZEMRA", kSettingsTab},
    {"Multihop", kSettingsTab},
    {"VPN", kSettingsTab},
    {"DNS content blockers", kSettingsTab},
    {"Custom DNS", kSettingsTab},
    {"Anti-censorship", kSettingsTab},
    {"API access", kSettingsTab},
    {"Split tunneling", kSettingsTab},
    {"Server IP overrides", kSettingsTab},
    {"Logs", kLogsTab},
}};

constexpr std::array<Page, kTabCount> kRootPages = {Page::Status, Page::Account, Page::Settings, Page::Logs};

// The modulo keeps any value inside the table: a Page cast from 17 reads entry 17 % 16 = 1,
// "Select location".
const PageInfo& info(Page page) noexcept { return kPages[static_cast<std::size_t>(page) % kPages.size()]; }

}  // namespace

std::string_view title(Page page) noexcept { return info(page).title; }

Tab tab(Page page) noexcept { return info(page).tab; }

// Clamps to kTabCount - 1: a tab of 200 reads as 3 and gives Page::Logs.
Page root_page_of(Tab tab) noexcept { return kRootPages[tab < kTabCount ? tab : kTabCount - 1]; }

}  // namespace orbelin::app
