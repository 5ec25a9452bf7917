// orbelin-tui's settings pages with lists end to end against the demo daemon: DNS content
// blockers, Custom DNS, Anti-censorship, API access, Split tunneling and Server IP
// overrides, with the modals and confirmations their buttons open.
#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include <google/protobuf/util/message_differencer.h>
#include <google/protobuf/wrappers.pb.h>

#include "testing/tui/tui_session.hpp"

namespace orbelin::e2e {
namespace {

namespace mi = orbelin_daemon::management_interface;
using google::protobuf::util::MessageDifferencer;

class SettingsListsEndToEnd : public ::testing::Test {
 protected:
  // Starts against the demo daemon and opens the Settings tab.
  void SetUp() override {
    session_ = start_or_fail();
    ASSERT_NE(session_, nullptr);
    session_->type("3");
    ASSERT_TRUE(shows("App info")) << session_->screen();
  }

  void TearDown() override {
    if (session_) {
      EXPECT_EQ(session_->quit(), 0) << session_->screen();
    }
  }

  bool shows(std::string_view text) { return session_->wait_for(text); }
  bool gone(std::string_view text) { return session_->wait_for_gone(text); }
  void click(std::string_view text, int occurrence = 0) {
    ASSERT_TRUE(session_->click(text, occurrence)) << text << "\n" << session_->screen();
  }
  void click_button_of(std::string_view label) {
    ASSERT_TRUE(session_->click_button_of(label)) << label << "\n" << session_->screen();
  }

  // Opens a page the VPN page links to by the link's label; the page shows `crumb`.
  void open_from_vpn_page(std::string_view link, std::string_view crumb) {
    click("[VPN settings]");
    ASSERT_TRUE(shows("Local network sharing")) << session_->screen();
    click_button_of(link);
    ASSERT_TRUE(shows(crumb)) << session_->screen();
  }

  // The last request of `method`, decoded; a test failure when there is none.
  template <class Message>
  Message last_sent(Method method, std::size_t count = 1) {
    EXPECT_TRUE(session_->wait_for_request(method, count)) << session_->screen();
    return session_->last_request<Message>(method).value_or(Message{});
  }

  // The settings the daemon holds now.
  mi::Settings daemon_settings() { return session_->demo()->state().settings; }

  std::unique_ptr<TuiSession> session_;
};

// Each page opens with its title and its own rows; the anti-censorship page lists lwo from
// the first frame, as the daemon knows it.
TEST_F(SettingsListsEndToEnd, EveryListPageOpensWithItsTitle) {
  struct Page {
    std::string_view link;  // on the VPN page
    std::string_view crumb;
    std::vector<std::string_view> shows;
  };
  const Page pages[] = {
      {"DNS content blockers",
       "Settings > VPN > DNS content blockers",
       {"Ads: On", "Social media: Off"}},
      {"Use custom DNS server",
       "Settings > VPN > Custom DNS",
       {"Custom DNS server", "    2620:fe::fe"}},
      {"Anti-censorship", "Settings > VPN > Anti-censorship", {"* auto", "  lwo"}},
      {"Server IP override",
       "Settings > VPN > Server IP overrides",
       {"se-sto-wg-004", "v6 2001:db8::44"}},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.crumb);
    open_from_vpn_page(page.link, page.crumb);
    for (const std::string_view text : page.shows)
      EXPECT_TRUE(shows(text)) << text << "\n" << session_->screen();
    session_->type(keys::kEsc);
    session_->type(keys::kEsc);
    ASSERT_TRUE(shows("App info")) << session_->screen();
  }
  click("[API access]");
  EXPECT_TRUE(shows("Settings > API access")) << session_->screen();
  // Opening the page fetched the active method, which the demo daemon says is the direct one.
  EXPECT_TRUE(shows("* Direct")) << session_->screen();
  EXPECT_EQ(session_->request_count(Method::GetCurrentApiAccessMethod), 1U);
}

// The daemon records the whole DNS options with only the toggled blocker changed, and the
// page shows the change once the daemon announces it.
TEST_F(SettingsListsEndToEnd, ABlockerToggleSendsTheWholeDnsOptions) {
  open_from_vpn_page("DNS content blockers", "Settings > VPN > DNS content blockers");
  mi::DnsOptions expected = daemon_settings().tunnel_options().dns_options();
  click_button_of("Adult content: Off");
  expected.mutable_default_options()->set_block_adult_content(true);
  EXPECT_TRUE(
      MessageDifferencer::Equals(last_sent<mi::DnsOptions>(Method::SetDnsOptions), expected));
  EXPECT_TRUE(shows("Adult content: On")) << session_->screen();
}

TEST_F(SettingsListsEndToEnd, CustomDnsServersAreAddedEditedAndRemoved) {
  open_from_vpn_page("Use custom DNS server", "Settings > VPN > Custom DNS");
  const auto servers_sent = [&](std::size_t count) {
    const mi::DnsOptions sent = last_sent<mi::DnsOptions>(Method::SetDnsOptions, count);
    return std::vector<std::string>(sent.custom_options().addresses().begin(),
                                    sent.custom_options().addresses().end());
  };

  click("[Add address]");
  ASSERT_TRUE(shows("Enter custom DNS server (IPv4 or IPv6):")) << session_->screen();
  session_->type("1.1.1.1");
  session_->type(keys::kEnter);
  EXPECT_EQ(servers_sent(1), (std::vector<std::string>{"9.9.9.9", "2620:fe::fe", "1.1.1.1"}));
  ASSERT_TRUE(shows("    1.1.1.1")) << session_->screen();

  // The third server's "Edit" opens the modal with its address to change.
  click("[Edit]", 2);
  ASSERT_TRUE(shows("> 1.1.1.1")) << session_->screen();
  EXPECT_TRUE(shows("[Save]")) << session_->screen();
  session_->type(keys::kBackspace);
  session_->type("2");
  session_->type(keys::kEnter);
  EXPECT_EQ(servers_sent(2), (std::vector<std::string>{"9.9.9.9", "2620:fe::fe", "1.1.1.2"}));
  ASSERT_TRUE(shows("    1.1.1.2")) << session_->screen();

  click("[Remove]");
  EXPECT_EQ(servers_sent(3), (std::vector<std::string>{"2620:fe::fe", "1.1.1.2"}));
  EXPECT_TRUE(gone("9.9.9.9")) << session_->screen();

  // The switch sends the servers as they are, now in use.
  click_button_of("Status: Off");
  const mi::DnsOptions switched = last_sent<mi::DnsOptions>(Method::SetDnsOptions, 4);
  EXPECT_EQ(switched.state(), 1);
  EXPECT_EQ(switched.custom_options().addresses_size(), 2);
  EXPECT_TRUE(shows("Status: On")) << session_->screen();
}

TEST_F(SettingsListsEndToEnd, AModeIsSelectedAndItsPortEdited) {
  open_from_vpn_page("Anti-censorship", "Settings > VPN > Anti-censorship");
  click_button_of("  udp2tcp");
  mi::ObfuscationSettings expected = daemon_settings().obfuscation_settings();
  expected.set_selected_obfuscation(3);
  EXPECT_TRUE(MessageDifferencer::Equals(
      last_sent<mi::ObfuscationSettings>(Method::SetObfuscationSettings), expected));
  ASSERT_TRUE(shows("* udp2tcp")) << session_->screen();
  ASSERT_TRUE(shows("Port: 443")) << session_->screen();

  click_button_of("Port: 443");
  ASSERT_TRUE(shows("Enter port for anti-censorship")) << session_->screen();
  session_->type("8443");
  session_->type(keys::kEnter);
  const mi::ObfuscationSettings port =
      last_sent<mi::ObfuscationSettings>(Method::SetObfuscationSettings, 2);
  EXPECT_EQ(port.selected_obfuscation(), 3);
  EXPECT_EQ(port.udp2tcp().port(), 8443U);
  EXPECT_TRUE(shows("Port: 8443")) << session_->screen();
}

TEST_F(SettingsListsEndToEnd, AnAccessMethodIsUsedAndAnotherEnabled) {
  click("[API access]");
  ASSERT_TRUE(shows("* Direct")) << session_->screen();
  click_button_of("  Orbelin Bridges");
  EXPECT_EQ(last_sent<mi::Uuid>(Method::SetApiAccessMethod).value(),
            daemon_settings().api_access_methods().orbelin_bridges().id().value());
  EXPECT_TRUE(session_->wait_for_request(Method::GetCurrentApiAccessMethod, 2))
      << session_->screen();
  EXPECT_TRUE(shows("* Orbelin Bridges")) << session_->screen();
  EXPECT_TRUE(gone("* Direct")) << session_->screen();

  // The check box comes before "Use": the encrypted DNS proxy is disabled.
  const std::optional<pty::Position> use =
      last_button_after(session_->program(), "  Encrypted DNS proxy");
  ASSERT_TRUE(use.has_value()) << session_->screen();
  session_->program().click(pty::Position{.column = use->column - 4, .row = use->row});
  const mi::AccessMethodSetting updated =
      last_sent<mi::AccessMethodSetting>(Method::UpdateApiAccessMethod);
  EXPECT_EQ(updated.name(), "Encrypted DNS proxy");
  EXPECT_TRUE(updated.enabled());
  EXPECT_TRUE(session_->program().wait_until([](const pty::PtyProgram& p) {
    return row_with(p, "Encrypted DNS proxy").find("[x] [Use]") != std::string::npos;
  })) << session_->screen();
}

TEST_F(SettingsListsEndToEnd, ProcessesAreExcludedAndRemoved) {
  click("[Split tunneling]");
  ASSERT_TRUE(shows("    31337")) << session_->screen();
  click("[Add PID]");
  ASSERT_TRUE(shows("Enter process ID (positive integer):")) << session_->screen();
  session_->type("777");
  session_->type(keys::kEnter);
  EXPECT_EQ(last_sent<google::protobuf::Int32Value>(Method::AddSplitTunnelProcess).value(), 777);
  ASSERT_TRUE(shows("    777 ")) << session_->screen();

  click_button_of("    4242");
  EXPECT_EQ(last_sent<google::protobuf::Int32Value>(Method::RemoveSplitTunnelProcess).value(),
            4242);
  EXPECT_TRUE(gone("4242")) << session_->screen();

  // The status shows the daemon's flag, and its box asks for the other state.
  click_button_of("Status: On");
  EXPECT_FALSE(last_sent<google::protobuf::BoolValue>(Method::SetSplitTunnelState).value());
  EXPECT_TRUE(shows("Status: Off")) << session_->screen();
}

TEST_F(SettingsListsEndToEnd, OverridesAreAddedAndRemovedOnlyOnceConfirmed) {
  open_from_vpn_page("Server IP override", "Settings > VPN > Server IP overrides");
  click("[Add override…]");
  ASSERT_TRUE(shows("Set server IP override")) << session_->screen();
  session_->type("se-got-wg-001");
  session_->type(keys::kTab);
  session_->type("192.0.2.1");
  session_->type(keys::kEnter);
  const mi::RelayOverride added = last_sent<mi::RelayOverride>(Method::SetRelayOverride);
  EXPECT_EQ(added.hostname(), "se-got-wg-001");
  EXPECT_EQ(added.ipv4_addr_in(), "192.0.2.1");
  EXPECT_FALSE(added.has_ipv6_addr_in());
  ASSERT_TRUE(shows("se-got-wg-001")) << session_->screen();

  // Cancel sends nothing.
  click_button_of("se-sto-wg-004");
  ASSERT_TRUE(shows("Remove server IP override")) << session_->screen();
  EXPECT_TRUE(shows("`se-sto-wg-004`")) << session_->screen();
  click("[Cancel]");
  ASSERT_TRUE(gone("Remove server IP override")) << session_->screen();
  EXPECT_EQ(session_->request_count(Method::SetRelayOverride), 1U);

  click_button_of("se-sto-wg-004");
  click("[Confirm]");
  const mi::RelayOverride removal = last_sent<mi::RelayOverride>(Method::SetRelayOverride, 2);
  EXPECT_EQ(removal.hostname(), "se-sto-wg-004");
  EXPECT_FALSE(removal.has_ipv4_addr_in());
  EXPECT_FALSE(removal.has_ipv6_addr_in());
  EXPECT_TRUE(gone("se-sto-wg-004")) << session_->screen();

  click("[Clear all]");
  ASSERT_TRUE(shows("Clear all server IP overrides")) << session_->screen();
  EXPECT_EQ(session_->request_count(Method::ClearAllRelayOverrides), 0U);
  click("[Confirm]");
  EXPECT_TRUE(session_->wait_for_request(Method::ClearAllRelayOverrides)) << session_->screen();
  EXPECT_TRUE(shows("(no overrides configured)")) << session_->screen();
}

}  // namespace
}  // namespace orbelin::e2e
