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
#include "orbelin-tui/tui/settings/anti_censorship_page.hpp"
#include "orbelin-tui/tui/settings/settings_pages.hpp"
#include "orbelin-tui/tui/settings/settings_texts.hpp"
#include "orbelin-tui/tui/settings/sub_page_actions.hpp"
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
  // The id this toggle answers to. find_toggle returns the first entry that has it.
  app::ActionId id;
  OperationId operation;
  // A captureless lambda stored as a function pointer. It gets the client and the settings held at
  // the moment of the press, picks the value to send and makes the call.
  Sent (*send)(RpcClient&, const Held&);
};

// Any state other than On maps to On, so only On becomes Off.
constexpr types::QuantumResistantState other(types::QuantumResistantState state) noexcept {
  return state == types::QuantumResistantState::On ? types::QuantumResistantState::Off
                                                   : types::QuantumResistantState::On;
}

// Each lambda sends the negation of the held flag. Without settings, `s && …` is false, so the
// first press sends true; quantum resistance sends On instead.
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

// Returns nullptr when the id is not a toggle, which lets handle_key move on to the next kind of
// action.
const Toggle* find_toggle(app::ActionId id) {
  const auto* found = std::find_if(std::begin(kToggles), std::end(kToggles),
                                   [id](const Toggle& toggle) { return toggle.id == id; });
  return found == std::end(kToggles) ? nullptr : found;
}

// run_operation reads app.settings only when it calls send; notify_failure then reports any
// failure under the toggle's operation.
void run_toggle(const Toggle& toggle, App& app, RpcClient& client) {
  const Sent result =
      app::run_operation(app, toggle.operation, [&] { return toggle.send(client, app.settings); });
  (void)app::notify_failure(app, toggle.operation, result);
}

// app.set_ip_version makes the call itself. Its result only goes to notify_failure, which reports
// under DeviceIpVersion.
void set_ip_version(App& app, RpcClient& client, types::Constraint<tunnel::IpVersion> version) {
  (void)app::notify_failure(app, OperationId::DeviceIpVersion,
                            app.set_ip_version(client, std::move(version)));
}

// Split tunnelling shows the daemon's flag; the button asks for the other state.
void toggle_split_tunnelling(App& app, RpcClient& client) {
  // Computed before the call so the lambda sends a fixed value. Without settings it asks to enable
  // split tunnelling.
  const bool enable = !(app.settings && app.settings->split_tunnel_enabled);
  const Sent result = app::run_operation(app, OperationId::SplitTunnelToggle,
                                         [&] { return client.set_split_tunnel_state(enable); });
  (void)app::notify_failure(app, OperationId::SplitTunnelToggle, result);
}

// What a page fetches when it opens: a failure is only logged (the page shows what it
// held before), with the error's text in `failure`.
template <class Fetch>
void refresh(App& app, OperationId id, Fetch&& fetch, fmt::format_string<std::string> failure) {
  // run_operation leaves its result in the status, but no notification is posted. The warning
  // embeds the error's display text in the caller's message.
  if (const Sent fetched = app::run_operation(app, id, std::forward<Fetch>(fetch)); !fetched) {
    logging::warn(kLogTarget, fmt::format(failure, fetched.error().display()));
  }
}

// The program quits whether or not the disconnect went through; no tunnel event is awaited.
void quit(App& app, RpcClient& client) {
  // Only a tunnel that is not already down is disconnected. A failed disconnect is logged and
  // quitting still goes on.
  if (!tunnel_down(app.tunnel_state)) {
    if (const auto disconnected = app.disconnect(client); !disconnected) {
      logging::warn(kLogTarget,
                    fmt::format("Disconnect on quit failed: {}", disconnected.error().display()));
    }
  }
  // Set in every case, after any disconnect attempt.
  app.quit = true;
}

// The sub-page each link enters.
struct Link {
  app::ActionId id;
  Page page;
};

// Maps link ids to the sub-page each one pushes; linked_page looks an id up here.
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

// Returns nullopt for an id that is not a link, so handle_key tries the switch next.
std::optional<Page> linked_page(app::ActionId id) noexcept {
  const auto* found = std::find_if(std::begin(kLinks), std::end(kLinks),
                                   [id](const Link& link) { return link.id == id; });
  return found == std::end(kLinks) ? std::nullopt : std::optional(found->page);
}

// Split tunneling and API access show what they fetch as they open.
void enter_page(Page page, App& app, RpcClient& client) {
  // The page is pushed before the refresh, so it is entered even when the fetch fails.
  app.push_page(page);
  if (page == Page::SplitTunneling) {
    refresh(
        app, OperationId::FetchSplitTunnelProcesses,
        [&] { return app.fetch_split_tunnel_pids(client); },
        "Failed to fetch split-tunnel PID list: {}. The Linux PID list will be empty.");
  } else if (page == Page::ApiAccess) {
    refresh(
        app, OperationId::FetchCurrentApiAccessMethod,
        [&] { return app.fetch_current_api_access_method(client); },
        "Failed to fetch current API access method: {}. The active-method `*` marker may be "
        "wrong.");
  }
}

// The per-entry buttons of the settings lists, in the order they are looked up; each
// gets the entry's index.
struct ListRoute {
  // A contiguous id range. The entry index passed to act is the id minus ids.first.
  app::ActionRange ids;
  void (*act)(std::uint32_t index, App&, RpcClient&, ModalSlot&, app::Dialog&);
};

// find_list_route returns the first range containing the id, so order decides any overlap. Each
// lambda ignores the arguments its action does not need.
constexpr ListRoute kListRoutes[] = {
    {ids::remove_custom_dns, [](std::uint32_t i, App& app, RpcClient& client, ModalSlot&,
                                app::Dialog&) { detail::remove_custom_dns(i, app, client); }},
    {ids::edit_custom_dns, [](std::uint32_t i, App& app, RpcClient&, ModalSlot& modal,
                              app::Dialog&) { detail::open_custom_dns_edit(i, app, modal); }},
    {ids::toggle_access_method, [](std::uint32_t n, App& app, RpcClient& client, ModalSlot&,
                                   app::Dialog&) { detail::toggle_access_method(n, app, client); }},
    {ids::use_access_method, [](std::uint32_t n, App& app, RpcClient& client, ModalSlot&,
                                app::Dialog&) { detail::use_access_method(n, app, client); }},
    {ids::remove_pid, [](std::uint32_t i, App& app, RpcClient& client, ModalSlot&,
                         app::Dialog&) { detail::remove_split_tunnel_process(i, app, client); }},
    {ids::remove_override,
     [](std::uint32_t i, App& app, RpcClient&, ModalSlot&, app::Dialog& dialog) {
       // Removing an override only opens a confirmation through the dialog; nothing is sent here.
       detail::confirm_override_removal(i, app, dialog);
     }},
};

const ListRoute* find_list_route(app::ActionId id) {
  const auto* found = std::find_if(std::begin(kListRoutes), std::end(kListRoutes),
                                   [id](const ListRoute& route) { return route.ids.contains(id); });
  return found == std::end(kListRoutes) ? nullptr : found;
}

}  // namespace

void handle_key(app::ActionId id, App& app, RpcClient& client, ModalSlot& modal,
                app::Dialog& dialog) {
  if (const ListRoute* route = find_list_route(id)) {
    // For example, remove_custom_dns.first + 2 acts on entry index 2. Whether that entry still
    // exists is left to the detail function.
    route->act(id - route->ids.first, app, client, modal, dialog);
    return;
  }
  // Blocker index k is the same k used for kDnsBlockers on the DNS page.
  if (ids::dns_blockers.contains(id)) {
    detail::toggle_dns_blocker(id - ids::dns_blockers.first, app, client);
    return;
  }
  if (const std::optional<types::SelectedObfuscation> mode = selected_by(id)) {
    detail::select_obfuscation(*mode, app, client);
    return;
  }
  if (const Toggle* toggle = find_toggle(id)) {
    run_toggle(*toggle, app, client);
    return;
  }
  // Info buttons only post their text; nothing is sent and the status is left as it was.
  if (const std::optional<std::string_view> text = info_text(id)) {
    app.notify_str(*text);
    return;
  }
  if (const std::optional<Page> page = linked_page(id)) {
    enter_page(*page, app, client);
    return;
  }
  // The highest valid help page index, e.g. 1 with two pages.
  constexpr std::uint32_t last_help_page = kZemraHelpPages.size() - 1;
  switch (id) {
    case ids::quit:
      quit(app, client);
      return;
    case ids::zemra_previous_help:
      // A stored page beyond the last is clamped first. With two pages, Previous from 7 gives
      // min(7, 1) = 1, then 0.
      app.zemra_help_page = std::min(app.zemra_help_page, last_help_page);
      if (app.zemra_help_page > 0) --app.zemra_help_page;
      return;
    case ids::zemra_next_help:
      // Next saturates at the last page, and a stored page beyond it lands there too.
      app.zemra_help_page =
          app.zemra_help_page < last_help_page ? app.zemra_help_page + 1 : last_help_page;
      return;
    case ids::lockdown_mode:
      // Lockdown mode is confirmed first. The dialog carries the action, and nothing is sent here.
      dialog.open_confirmation(app, app::ConfirmAction{app::ConfirmAction::ToggleLockdownMode{}});
      return;
    case ids::ip_version_automatic:
      // any() leaves the IP version unconstrained, while the next two cases pin V4 or V6.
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
    case ids::add_pid:
      // Opens the modal by assigning it into the caller's slot; nothing is sent.
      modal = Modal{Modal::SplitTunnelPid{}};
      return;
    case ids::custom_dns_toggle:
      detail::toggle_custom_dns(app, client);
      return;
    case ids::add_custom_dns:
      modal = Modal{Modal::CustomDns{}};
      return;
    case ids::edit_port:
      detail::open_port_edit(app, modal);
      return;
    case ids::add_override:
      modal = Modal{RelayOverrideModal{}};
      return;
    case ids::clear_overrides:
      dialog.open_confirmation(app,
                               app::ConfirmAction{app::ConfirmAction::ClearAllRelayOverrides{}});
      return;
    // Ids not matched above fall here and do nothing, the MTU field's id among them, since its
    // keys go through handle_mtu_key.
    default:
      return;
  }
}

}  // namespace orbelin::tui::settings
