/*
 * Carries out the items of the DNS, Anti-censorship, API access, Split tunneling and Server IP
 * overrides pages. DNS edits and mode selection go through app::run_on_daemon_settings, which
 * hands them the daemon's settings and fetches them first when none are held; they then send the
 * whole changed group. Access-method and process actions use app::run_operation and, where the
 * daemon's answer matters, read the new state back within the same operation. Failures reach the
 * user through app::notify_failure, while the modal and confirmation openers only fill the
 * caller's ModalSlot or Dialog and send nothing.
 */
#include "orbelin-tui/tui/settings/sub_page_actions.hpp"

#include <algorithm>  // std::find_if
#include <expected>   // std::expected, std::unexpected
#include <string>     // std::string
#include <utility>    // std::move
#include <vector>     // std::vector

#include <fmt/format.h>

#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "orbelin-tui/tui/settings/api_access_page.hpp"
#include "orbelin-tui/tui/settings/dns_pages.hpp"

namespace orbelin::tui::settings::detail {
namespace {

using app::App;
using app::OperationId;
using integration::CallError;
using integration::RpcClient;
using Sent = std::expected<void, CallError>;

// Runs `operation` on the DNS options of the daemon's settings: `change` edits them (or
// refuses with an error) and the whole options are sent.
template <class Change>
void change_dns_options(App& app, RpcClient& client, OperationId operation, Change&& change) {
  const Sent result =
      app::run_on_daemon_settings(app, client, operation, [&](types::Settings& settings) -> Sent {
        types::DnsOptions& options = settings.tunnel_options.dns_options;
        // A refusal from `change` returns before the send, so a validation error never reaches the
        // daemon; either error becomes the operation's result.
        if (Sent changed = change(options); !changed) return changed;
        return client.set_dns_options(std::move(options));
      });
  (void)app::notify_failure(app, operation, result);
}

}  // namespace

void toggle_dns_blocker(std::size_t k, App& app, RpcClient& client) {
  // An out-of-range `k` returns before the operation starts, so nothing is sent and the status is
  // unchanged.
  if (k >= kDnsBlockers.size()) return;
  change_dns_options(app, client, OperationId::DnsContentBlockerToggle,
                     [k](types::DnsOptions& options) {
                       // Each kDnsBlockers entry holds a pointer to one bool of the default
                       // options. Only that flag flips, and every other blocker is sent as it was.
                       bool& blocking = options.default_options.*kDnsBlockers[k].flag;
                       blocking = !blocking;
                       return Sent{};
                     });
}

void toggle_custom_dns(App& app, RpcClient& client) {
  change_dns_options(app, client, OperationId::CustomDnsToggle, [](types::DnsOptions& options) {
    // Only the state flips. The custom server list is kept even when it is empty, so switching
    // back to custom finds the same servers.
    options.state = options.state == types::DnsState::Custom ? types::DnsState::Default
                                                             : types::DnsState::Custom;
    return Sent{};
  });
}

void remove_custom_dns(std::uint32_t index, App& app, RpcClient& client) {
  change_dns_options(
      app, client, OperationId::RemoveCustomDnsServer, [index](types::DnsOptions& options) -> Sent {
        std::vector<net::IpAddr>& servers = options.custom_options.addresses;
        // The index is checked against the list handed in at run time, whether held or just
        // fetched. For example, index 15 against two servers fails with "(have 2)".
        if (index >= servers.size()) {
          return std::unexpected(CallError::validation(fmt::format(
              "custom DNS address index {} is out of range (have {})", index, servers.size())));
        }
        servers.erase(servers.begin() + index);
        return {};
      });
}

// edit_index is stored even when no address is found for it.
void open_custom_dns_edit(std::uint32_t index, const App& app, ModalSlot& modal) {
  std::string address;
  if (app.settings) {
    const std::vector<net::IpAddr>& servers =
        app.settings->tunnel_options.dns_options.custom_options.addresses;
    if (index < servers.size()) address = servers[index].to_string();
  }
  modal = Modal{Modal::CustomDns{
      .edit_index = index, .input = std::move(address), .focus = DialogFocus::Input}};
}

void select_obfuscation(types::SelectedObfuscation mode, App& app, RpcClient& client) {
  const Sent result = app::run_on_daemon_settings(
      app, client, OperationId::AntiCensorshipMode, [&](types::Settings& settings) {
        types::ObfuscationSettings& obfuscation = settings.obfuscation_settings;
        obfuscation.selected_obfuscation = mode;
        return client.set_obfuscation_settings(std::move(obfuscation));
      });
  (void)app::notify_failure(app, OperationId::AntiCensorshipMode, result);
}

void open_port_edit(const App& app, ModalSlot& modal) {
  if (!app.settings) return;
  const types::SelectedObfuscation mode = app.settings->obfuscation_settings.selected_obfuscation;
  // A mode whose port_setting is null has no port to edit, so no modal opens. When the modal does
  // open, its input starts empty instead of showing the current port.
  if (types::port_setting(app.settings->obfuscation_settings, mode) == nullptr) return;
  modal = Modal{Modal::Port{.input = {}, .focus = DialogFocus::Input, .mode = mode}};
}

void toggle_access_method(std::uint32_t n, App& app, RpcClient& client) {
  if (const std::optional<types::AccessMethodId> id = nth_access_method_id(app, n)) {
    toggle_access_method(*id, app, client);
  }
}

void toggle_access_method(const types::AccessMethodId& id, App& app, RpcClient& client) {
  const std::vector<const types::AccessMethodSetting*> methods =
      listed_access_methods(app.settings);
  const auto found =
      std::find_if(methods.begin(), methods.end(),
                   [&id](const types::AccessMethodSetting* method) { return method->id == id; });
  const std::string_view label =
      app::failure_label(OperationId::ToggleApiAccessMethod).value_or("");
  // A missing method is reported directly through app.notify without running the operation, so the
  // status stays as it was.
  if (found == methods.end()) {
    app.notify(app::describe_failure(
        label,
        CallError::validation(fmt::format("api access method not found: {}", types::display(id)))));
    return;
  }
  // The copy that is sent differs from the held setting only in its enabled flag.
  types::AccessMethodSetting update = **found;
  update.enabled = !update.enabled;
  const Sent result = app::run_operation(app, OperationId::ToggleApiAccessMethod,
                                         [&] { return client.update_api_access_method(update); });
  (void)app::notify_failure(app, label, result);
}

void use_access_method(std::uint32_t n, App& app, RpcClient& client) {
  const std::optional<types::AccessMethodId> id = nth_access_method_id(app, n);
  if (!id) return;
  const Sent result = app::run_operation(app, OperationId::SetActiveApiAccessMethod, [&]() -> Sent {
    // The read-back runs only after a successful set, so a refused set skips it.
    if (Sent set = client.set_api_access_method(*id); !set) return set;
    return app.fetch_current_api_access_method(client);
  });
  (void)app::notify_failure(app, OperationId::SetActiveApiAccessMethod, result);
}

void remove_split_tunnel_process(std::uint32_t index, App& app, RpcClient& client) {
  if (!app.split_tunnel_pids || index >= app.split_tunnel_pids->size()) return;
  // The PID is read before the call, so the request names the process shown at that row even
  // though the re-read replaces the list.
  const std::int32_t pid = (*app.split_tunnel_pids)[index];
  const Sent result = app::run_operation(app, OperationId::RemoveSplitTunnelProcess, [&]() -> Sent {
    // A failed removal skips the re-read and leaves the held list as it was.
    if (Sent removed = client.remove_split_tunnel_process(pid); !removed) return removed;
    return app.fetch_split_tunnel_pids(client);
  });
  (void)app::notify_failure(app, OperationId::RemoveSplitTunnelProcess, result);
}

void confirm_override_removal(std::uint32_t index, const App& app, app::Dialog& dialog) {
  if (!app.settings || index >= app.settings->relay_overrides.size()) return;
  // Only the hostname is captured here. The removal itself is sent later, when the confirmation is
  // accepted.
  dialog.open_confirmation(app, app::ConfirmAction{app::ConfirmAction::RemoveRelayOverride{
                                    app.settings->relay_overrides[index].hostname}});
}

}  // namespace orbelin::tui::settings::detail
