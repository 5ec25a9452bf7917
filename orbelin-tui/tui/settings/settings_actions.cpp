#include "orbelin-tui/tui/settings/settings_actions.hpp"

#include <algorithm>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "logging/logging.hpp"
#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/location/location_key.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "orbelin-tui/tui/settings/settings_pages.hpp"
#include "orbelin-tui/tui/settings/settings_texts.hpp"
#include "tunnel-types/ip_version.hpp"

namespace orbelin::tui::settings {
namespace {

namespace ids = app::settings_ids;
using app::App;
using app::OperationId;
using app::Page;
using integration::CallError;
using integration::RpcClient;
using Held = std::optional<types::Settings>;
using Sent = std::expected<void, CallError>;

// A switch that sends the other value of what the settings hold, or a fixed value
// without settings; the daemon's next settings event completes it.
struct Toggle {
  app::ActionId id;
  OperationId operation;
  Sent (*send)(RpcClient&, const Held&);
};

constexpr types::QuantumResistantState other(types::QuantumResistantState state) noexcept {
  return state == types::QuantumResistantState::On ? types::QuantumResistantState::Off
                                                   : types::QuantumResistantState::On;
}

constexpr Toggle kToggles[] = {
    {ids::local_network_sharing, OperationId::LanToggle,
     [](RpcClient& client, const Held& s) { return client.set_allow_lan(!(s && s->allow_lan)); }},
    {ids::auto_connect, OperationId::AutoConnectToggle,
     [](RpcClient& client, const Held& s) {
       return client.set_auto_connect(!(s && s->auto_connect));
     }},
    {ids::in_tunnel_ipv6, OperationId::Ipv6Toggle,
     [](RpcClient& client, const Held& s) {
       return client.set_enable_ipv6(!(s && s->tunnel_options.enable_ipv6));
     }},
    {ids::quantum_resistant, OperationId::QuantumResistantToggle,
     [](RpcClient& client, const Held& s) {
       return client.set_quantum_resistant_tunnel(s ? other(s->tunnel_options.quantum_resistant)
                                                    : types::QuantumResistantState::On);
     }},
    {ids::zemra_toggle, OperationId::ZemraToggle,
     [](RpcClient& client, const Held& s) { return client.set_enable_zemra(!zemra_on(s)); }},
    // "Direct only" is the negation of letting ZEMRA pick a multihop entry, so its
    // other value is that permission as held.
    {ids::zemra_direct_only, OperationId::ZemraDirectOnlyToggle,
     [](RpcClient& client, const Held& s) {
       return client.set_zemra_direct_only(!zemra_direct_only(s));
     }},
    // A custom tunnel endpoint has no multihop switch: the client refuses the change.
    {ids::multihop_toggle, OperationId::MultihopToggle,
     [](RpcClient& client, const Held& s) {
       return client.set_multihop(!app::select_location::multihop_on(s));
     }},
};

const Toggle* find_toggle(app::ActionId id) {
  const auto* found = std::find_if(std::begin(kToggles), std::end(kToggles),
                                   [id](const Toggle& toggle) { return toggle.id == id; });
  return found == std::end(kToggles) ? nullptr : found;
}

void run_toggle(const Toggle& toggle, App& app, RpcClient& client) {
  const Sent result =
      app::run_operation(app, toggle.operation, [&] { return toggle.send(client, app.settings); });
  (void)app::notify_failure(app, toggle.operation, result);
}

void set_ip_version(App& app, RpcClient& client, types::Constraint<tunnel::IpVersion> version) {
  (void)app::notify_failure(app, OperationId::DeviceIpVersion,
                            app.set_ip_version(client, std::move(version)));
}

// Split tunnelling shows the daemon's flag; the button asks for the other state.
void toggle_split_tunnelling(App& app, RpcClient& client) {
  const bool enable = !(app.settings && app.settings->split_tunnel_enabled);
  const Sent result = app::run_operation(app, OperationId::SplitTunnelToggle,
                                         [&] { return client.set_split_tunnel_state(enable); });
  (void)app::notify_failure(app, OperationId::SplitTunnelToggle, result);
}

// What a page fetches when it opens: stored on success; a failure is only logged (the
// page shows what it held before), with the error's text in `failure`.
template <class Call, class Store>
void refresh(App& app, OperationId id, Call&& call, Store&& store,
             fmt::format_string<std::string> failure) {
  auto fetched = app::run_operation(app, id, std::forward<Call>(call));
  if (fetched) {
    store(std::move(*fetched));
    return;
  }
  logging::warn(kLogTarget, fmt::format(failure, fetched.error().display()));
}

// The program quits whether or not the disconnect went through; no tunnel event is awaited.
void quit(App& app, RpcClient& client) {
  if (!tunnel_down(app.tunnel_state)) {
    if (const auto disconnected = app.disconnect(client); !disconnected) {
      logging::warn(kLogTarget,
                    fmt::format("Disconnect on quit failed: {}", disconnected.error().display()));
    }
  }
  app.quit = true;
}

// The sub-page each link enters.
struct Link {
  app::ActionId id;
  Page page;
};

constexpr Link kLinks[] = {
    {ids::zemra_link, Page::Zemra},
    {ids::multihop_link, Page::Multihop},
    {ids::vpn_link, Page::Vpn},
    {ids::split_tunneling_link, Page::SplitTunneling},
    {ids::api_access_link, Page::ApiAccess},
    {ids::dns_content_blockers_link, Page::DnsContentBlockers},
    {ids::custom_dns_link, Page::CustomDns},
    {ids::anti_censorship_link, Page::AntiCensorship},
    {ids::server_ip_override_link, Page::ServerIpOverrides},
};

std::optional<Page> linked_page(app::ActionId id) noexcept {
  const auto* found = std::find_if(std::begin(kLinks), std::end(kLinks),
                                   [id](const Link& link) { return link.id == id; });
  return found == std::end(kLinks) ? std::nullopt : std::optional(found->page);
}

// Split tunneling and API access show what they fetch as they open.
void enter_page(Page page, App& app, RpcClient& client) {
  app.push_page(page);
  if (page == Page::SplitTunneling) {
    refresh(
        app, OperationId::FetchSplitTunnelProcesses,
        [&] { return client.get_split_tunnel_processes(); },
        [&](std::vector<std::int32_t> pids) { app.split_tunnel_pids = std::move(pids); },
        "Failed to fetch split-tunnel PID list: {}. The Linux PID list will be empty.");
  } else if (page == Page::ApiAccess) {
    refresh(
        app, OperationId::FetchCurrentApiAccessMethod,
        [&] { return client.get_current_api_access_method(); },
        [&](const types::AccessMethodSetting& method) {
          app.current_api_access_method = method.id;
        },
        "Failed to fetch current API access method: {}. The active-method `*` marker may be "
        "wrong.");
  }
}

}  // namespace

void handle_key(app::ActionId id, App& app, RpcClient& client, ModalSlot& /*modal*/,
                app::Dialog& dialog) {
  if (const Toggle* toggle = find_toggle(id)) {
    run_toggle(*toggle, app, client);
    return;
  }
  if (const std::optional<std::string_view> text = info_text(id)) {
    app.notify_str(*text);
    return;
  }
  if (const std::optional<Page> page = linked_page(id)) {
    enter_page(*page, app, client);
    return;
  }
  constexpr std::uint32_t last_help_page = kZemraHelpPages.size() - 1;
  switch (id) {
    case ids::quit:
      quit(app, client);
      return;
    case ids::zemra_previous_help:
      app.zemra_help_page = std::min(app.zemra_help_page, last_help_page);
      if (app.zemra_help_page > 0) --app.zemra_help_page;
      return;
    case ids::zemra_next_help:
      app.zemra_help_page =
          app.zemra_help_page < last_help_page ? app.zemra_help_page + 1 : last_help_page;
      return;
    case ids::lockdown_mode:
      dialog.open_confirmation(app, app::ConfirmAction{app::ConfirmAction::ToggleLockdownMode{}});
      return;
    case ids::ip_version_automatic:
      set_ip_version(app, client, types::Constraint<tunnel::IpVersion>::any());
      return;
    case ids::ip_version_ipv4:
      set_ip_version(app, client,
                     types::Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V4));
      return;
    case ids::ip_version_ipv6:
      set_ip_version(app, client,
                     types::Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6));
      return;
    case ids::split_tunnel_status:
      toggle_split_tunnelling(app, client);
      return;
    default:
      return;
  }
}

}  // namespace orbelin::tui::settings
