// The DNS content blockers, Custom DNS, Anti-censorship, API access and Server IP overrides
// pages drawn headless: snapshots of each, and the items and rows that depend on the list
// lengths and on what the daemon knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "orbelin-tui/app/focus/focus_test_support.hpp"
#include "orbelin-tui/tui/settings/anti_censorship_page.hpp"
#include "orbelin-tui/tui/settings/api_access_page.hpp"
#include "orbelin-tui/tui/settings/settings_test_support.hpp"
#include "platform/tui/snapshot.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::tui::settings {
namespace {

using app::ActionId;
using app::FocusItem;
using app::Page;
using app::testing::grid_ids;
using testing::expect_snapshot;
using toolkit::Buffer;
using toolkit::Rect;
using types::SelectedObfuscation;
using Ids = std::vector<std::vector<ActionId>>;

// The content area of a sub-page in a 50 x 36 frame.
constexpr Rect sub_page_area{0, 0, 46, 28};

// The demo daemon's settings: three blockers on, two custom servers, auto with ports for
// udp2tcp and wireguard port, three built-in and three custom access methods, one override.
types::Settings demo_settings() { return testing::held(orbelin::testing::build_demo_settings()); }

net::IpAddr address(std::string_view text) { return net::IpAddr::parse(text).value(); }

// `count` rows of `buffer` from `first` on, blank ones included, as text.
std::vector<std::string> rows_from(const Buffer& buffer, std::uint16_t first, std::uint16_t count) {
  std::vector<std::string> rows;
  for (std::uint16_t y = first; y < first + count; ++y) rows.push_back(row_text(buffer, y));
  return rows;
}

class SubPagesTest : public testing::PageTest {
 protected:
  Buffer draw(Rect area = sub_page_area) { return PageTest::draw(area); }
};

TEST_F(SubPagesTest, DnsContentBlockers) {
  show(Page::DnsContentBlockers);
  const Buffer none = draw();
  expect_snapshot(none, "dns_blockers_nothing_loaded");
  EXPECT_EQ(grid_ids(grid), (Ids{{144}, {145}, {146}, {147}, {148}, {149}}));
  for (const char* off : {"Ads: Off", "Trackers: Off", "Malware: Off", "Adult content: Off",
                          "Gambling: Off", "Social media: Off"}) {
    EXPECT_NE(toolkit::rows_text(none).find(off), std::string::npos) << off;
  }

  app.settings = demo_settings();
  app.settings->tunnel_options.dns_options.default_options.block_social_media = true;
  app.focus = 147;
  expect_snapshot(draw(), "dns_blockers_four_on");
}

TEST_F(SubPagesTest, CustomDnsWithNoServersAndWithTwo) {
  show(Page::CustomDns);
  expect_snapshot(draw(), "custom_dns_nothing_loaded");
  EXPECT_EQ(grid_ids(grid), (Ids{{150}, {151}}));

  app.settings = demo_settings();
  app.settings->tunnel_options.dns_options.state = types::DnsState::Custom;
  app.focus = 179;
  expect_snapshot(draw(), "custom_dns_two_servers");
  EXPECT_EQ(grid_ids(grid), (Ids{{150}, {178, 162}, {179, 163}, {151}}));
  // "Edit" starts one column after the text part, "Remove" eight columns after it.
  EXPECT_EQ(grid.rows()[1][0].area, (Rect{31, grid.rows()[1][0].area.y, 6, 1}));
  EXPECT_EQ(grid.rows()[1][1].area, (Rect{38, grid.rows()[1][0].area.y, 8, 1}));
}

TEST_F(SubPagesTest, TheSeventeenthDnsServerHasNoButtons) {
  show(Page::CustomDns);
  app.settings = demo_settings();
  std::vector<net::IpAddr>& servers =
      app.settings->tunnel_options.dns_options.custom_options.addresses;
  servers.clear();
  for (int i = 1; i <= 17; ++i) servers.push_back(address(fmt::format("10.0.0.{}", i)));
  const Buffer buffer = draw(Rect{0, 0, 46, 40});

  Ids expected{{150}};
  for (ActionId i = 0; i < 16; ++i) expected.push_back({178 + i, 162 + i});
  expected.push_back({151});
  EXPECT_EQ(grid_ids(grid), expected);
  const std::uint16_t sixteenth = grid.rows()[16][0].area.y;
  EXPECT_EQ(row_text(buffer, sixteenth), "    10.0.0.16                  [Edit] [Remove]");
  EXPECT_EQ(row_text(buffer, sixteenth + 1), "    10.0.0.17                                 ");
}

// On a 46 x 30 terminal a sub-page gets 42 x 22 cells and sixteen servers do not fit: the
// blank rows and the free space give way first, then the servers from the last one up, and
// "Add address" keeps the bottom row. A server without a row has no buttons.
TEST_F(SubPagesTest, SixteenDnsServersOnTheSmallestTerminal) {
  show(Page::CustomDns);
  app.settings = demo_settings();
  std::vector<net::IpAddr>& servers =
      app.settings->tunnel_options.dns_options.custom_options.addresses;
  servers.clear();
  for (int i = 1; i <= 16; ++i) servers.push_back(address(fmt::format("10.0.0.{}", i)));
  const Buffer buffer = draw(Rect{0, 0, 42, 22});

  EXPECT_EQ(row_text(buffer, 0).find("Custom DNS server"), 0U);
  EXPECT_EQ(row_text(buffer, 1).find("Use one or more DNS servers"), 0U) << "no blank row";
  std::uint16_t status = 2;
  while (status < 22 && !row_text(buffer, status).starts_with("Status: ")) ++status;
  EXPECT_TRUE(row_text(buffer, status + 1).starts_with("Servers:"));
  const std::uint16_t first_server = static_cast<std::uint16_t>(status + 2);
  const int shown = 21 - first_server;
  ASSERT_GT(shown, 0);
  EXPECT_LT(shown, 16);
  Ids expected{{150}};
  for (int i = 0; i < shown; ++i) {
    EXPECT_EQ(row_text(buffer, static_cast<std::uint16_t>(first_server + i)),
              fmt::format("{:<27}[Edit] [Remove]", fmt::format("    10.0.0.{}", i + 1)));
    expected.push_back({static_cast<ActionId>(178 + i), static_cast<ActionId>(162 + i)});
  }
  expected.push_back({151});
  EXPECT_EQ(row_text(buffer, 21), "              [Add address]               ");
  EXPECT_EQ(grid_ids(grid), expected);
}

// Lwo is listed, and its port shown, only for a daemon that knows it; the port row goes
// with the modes that have a port.
TEST_F(SubPagesTest, TheModesAndThePortRowFollowWhatTheDaemonKnows) {
  struct Case {
    bool daemon_has_lwo;
    SelectedObfuscation active;
    std::size_t modes;
    std::optional<std::string> port_row;
  };
  // clang-format off
  const Case cases[] = {
      {false, SelectedObfuscation::Lwo, 6, std::nullopt},
      {true, SelectedObfuscation::Lwo, 7, "Port: Any"},
      {false, SelectedObfuscation::Udp2Tcp, 6, "Port: 443"},
      {true, SelectedObfuscation::Udp2Tcp, 7, "Port: 443"},
      {true, SelectedObfuscation::WireguardPort, 7, "Port: 51820"},
      {false, SelectedObfuscation::Shadowsocks, 6, "Port: Any"},
      {true, SelectedObfuscation::Auto, 7, std::nullopt},
      {true, SelectedObfuscation::Off, 7, std::nullopt},
      {true, SelectedObfuscation::Quic, 7, std::nullopt},
  };
  // clang-format on
  show(Page::AntiCensorship);
  for (const Case& c : cases) {
    SCOPED_TRACE(
        fmt::format("{}, daemon knows lwo: {}", types::display(c.active), c.daemon_has_lwo));
    app.settings = demo_settings();
    app.settings->obfuscation_settings.selected_obfuscation = c.active;
    app.daemon_has_lwo = c.daemon_has_lwo;
    const Buffer buffer = draw();
    // The mode rows follow the header and an empty row.
    const std::vector<std::string> mode_rows =
        rows_from(buffer, 5, static_cast<std::uint16_t>(c.modes));
    Ids expected;
    for (std::size_t i = 0; i < c.modes; ++i) {
      const ObfuscationChoice& choice = kObfuscationChoices[i];
      expected.push_back({choice.id});
      const std::string label =
          fmt::format("{} {}", choice.mode == c.active ? "*" : " ", display(choice.mode));
      EXPECT_TRUE(mode_rows[i].starts_with(label)) << mode_rows[i];
      EXPECT_TRUE(mode_rows[i].ends_with("[Select]")) << mode_rows[i];
    }
    if (c.port_row) expected.push_back({159});
    EXPECT_EQ(grid_ids(grid), expected);
    const std::string after_modes = row_text(buffer, static_cast<std::uint16_t>(5 + c.modes + 1));
    EXPECT_EQ(after_modes.starts_with("Port: "), c.port_row.has_value()) << after_modes;
    if (c.port_row) {
      EXPECT_TRUE(after_modes.starts_with(*c.port_row + " ")) << after_modes;
      EXPECT_TRUE(after_modes.ends_with("[Edit]")) << after_modes;
    }
  }
}

TEST_F(SubPagesTest, AntiCensorshipSnapshots) {
  show(Page::AntiCensorship);
  expect_snapshot(draw(), "anti_censorship_nothing_loaded");
  EXPECT_EQ(grid_ids(grid), (Ids{{152}, {153}, {154}, {155}, {156}, {157}}));

  app.settings = demo_settings();
  app.settings->obfuscation_settings.selected_obfuscation = SelectedObfuscation::Udp2Tcp;
  app.daemon_has_lwo = true;
  app.focus = 159;
  expect_snapshot(draw(), "anti_censorship_udp2tcp");
}

TEST_F(SubPagesTest, ApiAccessMarksTheActiveMethodEvenWhenDisabled) {
  show(Page::ApiAccess);
  expect_snapshot(draw(), "api_access_nothing_loaded");
  EXPECT_TRUE(grid_ids(grid).empty());

  app.settings = demo_settings();
  // The encrypted DNS proxy is disabled.
  app.current_api_access_method = app.settings->api_access_methods.encrypted_dns_proxy.id;
  app.focus = 212;
  expect_snapshot(draw(), "api_access_demo_methods");
  Ids expected;
  for (ActionId i = 0; i < 6; ++i) expected.push_back({194 + i, 210 + i});
  EXPECT_EQ(grid_ids(grid), expected);
}

TEST_F(SubPagesTest, OnlyTheFirstSixteenAccessMethodsHaveButtons) {
  show(Page::ApiAccess);
  app.settings = demo_settings();
  std::vector<types::AccessMethodSetting>& custom = app.settings->api_access_methods.custom;
  while (custom.size() < 15) custom.push_back(custom.front());
  EXPECT_EQ(listed_access_methods(app.settings).size(), 18U);
  const Buffer buffer = draw(Rect{0, 0, 46, 40});
  const Ids ids = grid_ids(grid);
  ASSERT_EQ(ids.size(), 16U);
  EXPECT_EQ(ids.back(), (std::vector<ActionId>{209, 225}));
  const std::uint16_t seventeenth = static_cast<std::uint16_t>(grid.rows()[15][0].area.y + 1);
  EXPECT_EQ(row_text(buffer, seventeenth).find('['), std::string::npos);
  EXPECT_TRUE(row_text(buffer, seventeenth).starts_with("  Office SOCKS5"));
}

TEST_F(SubPagesTest, TheNthAccessMethodIsBuiltInsThenCustomOnes) {
  EXPECT_EQ(nth_access_method_id(app, 0), std::nullopt);
  app.settings = demo_settings();
  const types::ApiAccessMethodSettings& methods = app.settings->api_access_methods;
  EXPECT_EQ(nth_access_method_id(app, 0), methods.direct.id);
  EXPECT_EQ(nth_access_method_id(app, 1), methods.orbelin_bridges.id);
  EXPECT_EQ(nth_access_method_id(app, 2), methods.encrypted_dns_proxy.id);
  EXPECT_EQ(nth_access_method_id(app, 3), methods.custom[0].id);
  EXPECT_EQ(nth_access_method_id(app, 5), methods.custom[2].id);
  EXPECT_EQ(nth_access_method_id(app, 6), std::nullopt);
}

TEST_F(SubPagesTest, ServerIpOverridesWithNone) {
  show(Page::ServerIpOverrides);
  expect_snapshot(draw(), "overrides_nothing_loaded");
  EXPECT_EQ(grid_ids(grid), (Ids{{160, 161}}));
  EXPECT_TRUE(grid.sections().empty());
}

// Two overrides take seven rows, the second with only an IPv6 in-address; their rows are
// one focus section, which Tab leaves for the button row and Shift+Tab comes back to.
TEST_F(SubPagesTest, TwoOverridesTakeSevenRowsAndFormOneSection) {
  show(Page::ServerIpOverrides);
  app.settings = demo_settings();
  app.settings->relay_overrides.push_back(types::RelayOverride{
      "Se-Got-WG-001", std::nullopt, net::Ipv6Addr::parse("2001:db8::1").value()});
  app.focus = 291;
  const Buffer buffer = draw();
  expect_snapshot(buffer, "overrides_two");

  const std::uint16_t first = grid.rows()[0][0].area.y;
  EXPECT_EQ(rows_from(buffer, first, 8),
            (std::vector<std::string>{"se-sto-wg-004                         [Remove]",
                                      "    v4 192.0.2.44                             ",
                                      "    v6 2001:db8::44                           ",
                                      "                                              ",
                                      "Se-Got-WG-001                         [Remove]",
                                      "    v4 —                                      ",
                                      "    v6 2001:db8::1                            ",
                                      "                                              "}));
  EXPECT_EQ(grid_ids(grid), (Ids{{290}, {291}, {160, 161}}));
  ASSERT_EQ(grid.sections().size(), 1U);
  EXPECT_EQ(grid.section_of(290), grid.section_of(291));
  EXPECT_FALSE(grid.section_of(160).has_value());
  EXPECT_EQ(grid.cycle_section(291, app::CycleDirection::Forward), 160U);
  EXPECT_EQ(grid.cycle_section(160, app::CycleDirection::Backward), 290U);
  // "Clear all" is a danger button: red until focused.
  const FocusItem clear_all = grid.rows()[2][1];
  EXPECT_EQ(buffer.at(clear_all.area.x, clear_all.area.y).fg, toolkit::Color::red);
}

TEST_F(SubPagesTest, OnlyTheFirstThirtyTwoOverridesHaveARemoveButton) {
  show(Page::ServerIpOverrides);
  app.settings = demo_settings();
  std::vector<types::RelayOverride>& overrides = app.settings->relay_overrides;
  while (overrides.size() < 33) overrides.push_back(overrides.front());
  (void)draw(Rect{0, 0, 46, 160});
  Ids expected;
  for (ActionId i = 0; i < 32; ++i) expected.push_back({290 + i});
  expected.push_back({160, 161});
  EXPECT_EQ(grid_ids(grid), expected);
  ASSERT_EQ(grid.sections().size(), 1U);
  EXPECT_EQ(grid.sections()[0].end - grid.sections()[0].start, 32U);
}

}  // namespace
}  // namespace orbelin::tui::settings
