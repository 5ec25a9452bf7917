/*
 * Checks the page table against an independent list of every page, and checks the tab-to-root
 * mapping in both directions.
 */
#include "orbelin-tui/app/state/page.hpp"

#include <gtest/gtest.h>

#include <set>     // std::set
#include <string>  // std::string

namespace orbelin::app {
namespace {

TEST(PageTest, TitlesAndTabsFollowTheTable) {
  struct Case {
    Page page;
    std::string_view title;
    Tab tab;
  };
  const Case cases[] = {
      {Page::Status, "Status", 0},
      {Page::SelectLocation, "Select location", 0},
      {Page::Filter, "Filter", 0},
      {Page::Account, "Account", 1},
      {Page::Devices, "Devices", 1},
      {Page::Settings, "Settings", 2},
      {Page::Zemra, "ZEMRA", 2},
      {Page::Multihop, "Multihop", 2},
      {Page::Vpn, "VPN", 2},
      {Page::DnsContentBlockers, "DNS content blockers", 2},
      {Page::CustomDns, "Custom DNS", 2},
      {Page::AntiCensorship, "Anti-censorship", 2},
      {Page::ApiAccess, "API access", 2},
      {Page::SplitTunneling, "Split tunneling", 2},
      {Page::ServerIpOverrides, "Server IP overrides", 2},
      {Page::Logs, "Logs", 3},
  };
  // A page added to the enum without a case here fails this check, because the list must have
  // exactly kPageCount entries.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kPageCount));
  std::set<int> values;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title));
    values.insert(static_cast<int>(c.page));
    EXPECT_EQ(title(c.page), c.title);
    EXPECT_EQ(tab(c.page), c.tab);
  }
  // Sixteen distinct non-negative values whose largest is kPageCount - 1 = 15 must be exactly 0 to
  // 15, with no gap and no duplicate.
  EXPECT_EQ(values.size(), std::size(cases));
  EXPECT_EQ(*values.rbegin(), kPageCount - 1);
}

TEST(PageTest, EachTabHasItsRootPageAndTheRootBelongsToIt) {
  const Page roots[] = {Page::Status, Page::Account, Page::Settings, Page::Logs};
  for (Tab t = 0; t < kTabCount; ++t) {
    SCOPED_TRACE(static_cast<int>(t));
    EXPECT_EQ(root_page_of(t), roots[t]);
    // Each root must report its own tab back, so a root placed under the wrong tab in either table
    // fails here.
    EXPECT_EQ(tab(root_page_of(t)), t);
  }
  // An out-of-range tab reads as the last tab rather than indexing past the root table.
  EXPECT_EQ(root_page_of(200), Page::Logs);
}

}  // namespace
}  // namespace orbelin::app
